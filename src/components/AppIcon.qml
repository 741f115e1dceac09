pragma ComponentBehavior: Bound
import QtQuick
import Ornavel
import Ornavel.Components

// One icon of the Material Icons font, by its Material name
// ("precision_manufacturing", "edit", "arrow_back", …), `size` pixels square,
// in one colour.
Item {
    id: icon

    property string name
    property color color: Theme.onSurface
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: Icons.glyph(icon.name)
        color: icon.color
        font.family: Icons.fontFamily
        font.pixelSize: icon.size
        // The font's box is one em high, so the glyph fills the square.
        lineHeightMode: Text.FixedHeight
        lineHeight: icon.size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
