pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A section title in the large title style, with a divider line under it
// when `divider` is set.
Item {
    id: heading

    property string text
    property bool divider: false

    // From the text alone, never from the width a layout gives (no loop).
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + (heading.divider ? Theme.spacingS + 1 : 0)

    Label {
        id: label
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        text: heading.text
        color: Theme.onBackground
        font.pixelSize: Theme.fontTitleLarge
        font.weight: Font.Normal
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: heading.divider
        height: 1
        color: Theme.outlineVariant
    }
}
