pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A section title in the large title style, with a divider line under it
// when `divider` is set.
Column {
    id: heading

    property string text
    property bool divider: false

    spacing: Theme.spacingS

    Label {
        width: heading.width
        text: heading.text
        color: Theme.onBackground
        font.pixelSize: Theme.fontTitleLarge
        font.weight: Font.Normal
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
    }
    Rectangle {
        visible: heading.divider
        width: heading.width
        height: 1
        color: Theme.outlineVariant
    }
}
