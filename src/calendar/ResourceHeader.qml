pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// The head of a resource row: a round badge in the resource colour with the
// initials in white bold, and the name under it, centred, two lines at most.
Rectangle {
    id: header

    property string name
    property string initials
    property color badgeColor
    property color initialsColor

    color: Theme.surface

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingS
        spacing: Theme.spacingXs

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.spacingXxl + Theme.spacingXs
            height: width
            radius: width / 2
            color: header.badgeColor

            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: header.initials
                color: header.initialsColor
                font.bold: true
                font.pixelSize: Theme.fontBodyMedium
            }
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            text: header.name
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodySmall
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.outlineVariant
    }
}
