pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// One row of a history on the detail page: a coloured icon, two lines and an
// optional amount at the right. A tap, or Enter or Space once reached with
// Tab, opens the record (clicked()).
CardButton {
    id: card

    property string iconName
    property color iconColor: Theme.muted
    property string title
    property string subtitle
    property string amount

    topPadding: Theme.spacingM
    bottomPadding: Theme.spacingM
    Accessible.name: card.title + " " + card.subtitle + " " + card.amount

    RowLayout {
        width: card.availableWidth
        spacing: Theme.spacingL

        AppIcon {
            objectName: "historyIcon"
            Layout.alignment: Qt.AlignVCenter
            name: card.iconName
            color: card.iconColor
            size: 24
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.title
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
                elide: Text.ElideRight
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.subtitle
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
                elide: Text.ElideRight
            }
        }
        Label {
            objectName: "historyAmount"
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignVCenter
            visible: card.amount !== ""
            text: card.amount
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyMedium
        }
    }
}
