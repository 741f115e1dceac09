pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// The top of the detail page: name and type, maintenance state and next
// date, commissioning date, on a card raised a little above the page.
AppCard {
    id: card

    property string nom
    property string type
    property int status
    property string statusText
    property string nextMaintenanceText
    property string commissioningText
    property string lastPreventiveText
    property string periodiciteText

    Material.elevation: 4
    padding: Theme.spacingL

    // Icons sit in one column as wide as the largest, so that the texts align.
    ColumnLayout {
        width: card.availableWidth
        spacing: Theme.spacingS

        RowLayout {
            spacing: Theme.spacingL
            AppIcon {
                name: "precision_manufacturing"
                size: 40
                color: Theme.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "nameText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.nom
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontHeadlineSmall
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.type
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            Layout.bottomMargin: Theme.spacingS
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            spacing: Theme.spacingL
            AppIcon {
                Layout.preferredWidth: 40
                name: "flag"
                size: 30
                color: Theme.statusColors[card.status]
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "statusText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Statut: ") + card.statusText
                    color: Theme.statusColors[card.status]
                    font.pixelSize: Theme.fontBodyLarge
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "nextMaintenanceText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Prochaine maintenance : ") + card.nextMaintenanceText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "lastPreventiveText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Dernière maintenance préventive : ") + card.lastPreventiveText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "periodiciteText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Périodicité : ") + card.periodiciteText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
            }
        }

        RowLayout {
            Layout.topMargin: Theme.spacingS
            spacing: Theme.spacingL
            AppIcon {
                Layout.preferredWidth: 40
                name: "rocket_launch"
                size: 30
                color: Theme.onSurfaceVariant
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Mise en service")
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontBodyLarge
                }
                Label {
                    objectName: "commissioningText"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.commissioningText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
