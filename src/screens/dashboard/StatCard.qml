pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// One counter of the dashboard (_buildStatCard): an accent bar along the left
// edge, the icon, the title and the value.
AppCard {
    id: card

    required property string title
    required property string value
    required property string icon
    required property color accent

    padding: 0

    // Content as a child: the card keeps its own press handling.
    Item {
        anchors.fill: parent
        // The accent bar follows the card's rounded left corners.
        Item {
            width: 5
            height: parent.height
            clip: true
            Rectangle {
                width: card.width
                height: parent.height
                radius: Theme.cardRadius
                color: card.accent
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 5 + 11
            anchors.rightMargin: Theme.spacingS
            spacing: Theme.spacingL

            AppIcon {
                name: card.icon
                size: 32
                color: card.accent
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.title
                    color: Theme.onSurface
                    opacity: 204 / 255
                    font.pixelSize: Theme.fontTitleMedium
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "statValue"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.value
                    color: card.accent
                    font.pixelSize: Theme.fontHeadlineSmall
                    font.bold: true
                    // Shrinks to fit a narrow card, never grows.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    maximumLineCount: 1
                }
            }
        }
    }
}
