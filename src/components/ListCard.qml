pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel

// One row of a list as a card: a round badge (an icon or a short text in
// badgeContentColor on badgeColor), a bold title, a subtitle on up to
// subtitleLines lines and, at the right, trailingIcon or the item given as
// `trailing` (an amount…). A CardButton: Tab reaches it, Enter or Space
// clicks it.
// Margins around the card belong to the list.
//
//   ListCard {
//       badgeColor: Theme.statusColors[status]; badgeIcon: "check"
//       title: nom; subtitle: "Type: " + type
//       onClicked: …
//   }
CardButton {
    id: card

    property color badgeColor: Theme.primary
    // White on the state colours; Theme.onPrimary on Theme.primary.
    property color badgeContentColor: Theme.onStatus
    property string badgeIcon
    property real badgeIconSize: 24
    property string badgeText
    property string title
    property string subtitle
    property int subtitleLines: 2
    property string trailingIcon: "arrow_forward_ios"
    property alias trailing: trailingSlot.data

    topPadding: Theme.spacingM
    bottomPadding: Theme.spacingM
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL

    Accessible.name: card.title
    Accessible.description: card.subtitle

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingL

        Rectangle {
            objectName: "badge"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: width / 2
            color: card.badgeColor
            visible: card.badgeIcon !== "" || card.badgeText !== ""

            AppIcon {
                anchors.centerIn: parent
                visible: card.badgeIcon !== ""
                name: card.badgeIcon
                color: card.badgeContentColor
                size: card.badgeIconSize
            }
            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: card.badgeIcon === ""
                text: card.badgeText
                color: card.badgeContentColor
                font.pixelSize: Theme.fontTitleMedium
                font.weight: Font.Medium
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Label {
                objectName: "title"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.title
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Label {
                objectName: "subtitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: card.subtitle !== ""
                text: card.subtitle
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
                wrapMode: Text.Wrap
                maximumLineCount: card.subtitleLines
                elide: Text.ElideRight
            }
        }

        Item {
            id: trailingSlot
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            visible: children.length > 0
        }
        AppIcon {
            Layout.alignment: Qt.AlignVCenter
            visible: trailingSlot.children.length === 0 && card.trailingIcon !== ""
            name: card.trailingIcon
            size: 18
            color: Theme.onSurfaceVariant
        }
    }
}
