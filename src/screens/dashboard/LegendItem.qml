import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// One legend entry of the chart (_buildLegend): the slice's colour in a 12 × 12
// square, then the type.
Row {
    id: item

    required property string type
    required property color swatch

    spacing: 6

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        color: item.swatch
    }
    Label {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: item.type
        color: Theme.onSurface
        font.pixelSize: Theme.fontBodyMedium
    }
}
