pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// The shared pieces and the colour roles of the current look on one page, so
// that both looks can be checked at a glance (saved by --screenshots).
Page {
    id: gallery

    title: "Composants"
    background: Rectangle { color: Theme.background }
    header: TopBar {
        title: gallery.title
        showBack: true
        IconButton {
            iconName: Theme.dark ? "light_mode" : "dark_mode"
            toolTip: Theme.dark ? "Thème clair" : "Thème sombre"
            iconColor: Theme.topBarForeground
        }
    }

    component Swatch: Rectangle {
        id: swatch
        required property string role
        required property color fill
        required property color ink
        Layout.fillWidth: true
        implicitHeight: 56
        radius: 8
        color: swatch.fill
        border.color: Theme.outlineVariant
        Label {
            textFormat: Text.PlainText
            anchors.fill: parent
            anchors.margins: 8
            text: swatch.role
            color: swatch.ink
            font.pixelSize: Theme.fontBodySmall
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 20

            Label {
                textFormat: Text.PlainText
                text: "Rôles de couleur"
                font.pixelSize: Theme.fontTitleLarge
                color: Theme.onBackground
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 4
                columnSpacing: 8
                rowSpacing: 8
                Swatch { role: "primary"; fill: Theme.primary; ink: Theme.onPrimary }
                Swatch { role: "primaryContainer"; fill: Theme.primaryContainer; ink: Theme.onPrimaryContainer }
                Swatch { role: "secondary"; fill: Theme.secondary; ink: Theme.onSecondary }
                Swatch { role: "secondaryContainer"; fill: Theme.secondaryContainer; ink: Theme.onSecondaryContainer }
                Swatch { role: "tertiary"; fill: Theme.tertiary; ink: Theme.onTertiary }
                Swatch { role: "tertiaryContainer"; fill: Theme.tertiaryContainer; ink: Theme.onTertiaryContainer }
                Swatch { role: "error"; fill: Theme.error; ink: Theme.onError }
                Swatch { role: "errorContainer"; fill: Theme.errorContainer; ink: Theme.onErrorContainer }
                Swatch { role: "surface"; fill: Theme.surface; ink: Theme.onSurface }
                Swatch { role: "surfaceVariant"; fill: Theme.surfaceVariant; ink: Theme.onSurfaceVariant }
                Swatch { role: "inverseSurface"; fill: Theme.inverseSurface; ink: Theme.inverseOnSurface }
                Swatch { role: "outline"; fill: Theme.outline; ink: Theme.surface }
            }

            Label {
                textFormat: Text.PlainText
                text: "Cartes"
                font.pixelSize: Theme.fontTitleLarge
                color: Theme.onBackground
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                Repeater {
                    model: [
                        { icon: "edit", title: "Équipements", text: "3 enregistrés" },
                        { icon: "calendar_today", title: "Planning", text: "Aucun rendez-vous" },
                        { icon: "print", title: "Magasin", text: "10 articles" }
                    ]
                    delegate: AppCard {
                        id: card
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        interactive: true
                        RowLayout {
                            width: parent.width
                            spacing: 12
                            Rectangle {
                                implicitWidth: 40
                                implicitHeight: 40
                                radius: 20
                                color: Theme.primaryContainer
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: card.modelData.icon
                                    color: Theme.onPrimaryContainer
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: card.modelData.title
                                    font.pixelSize: Theme.fontTitleMedium
                                    color: Theme.onSurface
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: card.modelData.text
                                    color: Theme.onSurfaceVariant
                                }
                            }
                        }
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                text: "Icônes et contrôles"
                font.pixelSize: Theme.fontTitleLarge
                color: Theme.onBackground
            }
            Flow {
                Layout.fillWidth: true
                spacing: 16
                Repeater {
                    model: ["add", "arrow_back", "calendar_today", "check", "chevron_right", "close", "dark_mode",
                            "delete", "delete_forever", "edit", "info", "light_mode", "precision_manufacturing",
                            "warning_amber", "error_outline", "flash_on", "build", "rocket_launch", "print", "search"]
                    delegate: AppIcon {
                        required property string modelData
                        name: modelData
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            RowLayout {
                spacing: 16
                AppButton { text: "Enregistrer" }
                AppButton { text: "Filtrer"; kind: "tonal" }
                AppButton { text: "Modifier"; kind: "outlined" }
                AppButton { text: "Annuler"; kind: "text" }
                Button { text: "Standard" }
                TextField { placeholderText: "Nom"; Layout.preferredWidth: 200 }
                Switch { text: "Sombre"; checked: Theme.dark }
                CheckBox { text: "Actif"; checked: true }
            }
        }
    }
}
