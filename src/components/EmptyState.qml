pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// The text a list shows when it has nothing to show, centred in its parent.
Item {
    id: empty

    property string text

    anchors.fill: parent
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Label {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, empty.width - 2 * Theme.spacingL))
        text: empty.text
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyLarge
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
