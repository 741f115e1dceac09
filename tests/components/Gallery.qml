pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// Every component of the kit in one window, in the application's look, for
// pictures: `scene` chooses what is open over the page ("page", "confirm",
// "datePicker", "years", "combo").
ApplicationWindow {
    id: window

    property string scene: "page"

    width: 1280
    height: 800
    visible: true
    color: Theme.background
    font.capitalization: Font.MixedCase
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface

    function showScene() {
        if (window.scene === "confirm")
            confirm.open();
        else if (window.scene === "datePicker")
            dateField.open();
        else if (window.scene === "combo")
            equipmentCombo.combo.popup.open();
        else if (window.scene === "years") {
            dateField.open();
            dateField.picker.choosingYear = true;
        }
        Messages.durationMs = 60000;
        Messages.show("Enregistrement impossible : le disque est plein.");
    }

    ScreenPage {
        anchors.fill: parent
        title: "Galerie des composants"
        showBack: true
        popOnBack: false
        actions: [
            IconButton { iconName: "add"; toolTip: "Ajouter un équipement" },
            IconButton { iconName: "edit"; toolTip: "Modifier l'équipement" },
            IconButton { iconName: "delete_forever"; toolTip: "Supprimer l'équipement"; iconColor: Theme.destructive },
            IconButton { iconName: Theme.dark ? "light_mode" : "dark_mode"; toolTip: "Changer de thème" }
        ]

        RowLayout {
            anchors.fill: parent
            anchors.margins: Theme.spacingL
            spacing: Theme.spacingXl

            // Lists
            ColumnLayout {
                Layout.preferredWidth: 400
                Layout.alignment: Qt.AlignTop
                spacing: Theme.spacingS

                SectionHeading { Layout.fillWidth: true; text: "Liste des équipements"; divider: true }
                ListCard {
                    Layout.fillWidth: true
                    badgeColor: Theme.statusColors[0]; badgeIcon: "check"
                    title: "Compresseur d'air"
                    subtitle: "Type: Machine\nProch. maint: 05/03/2027"
                }
                ListCard {
                    Layout.fillWidth: true
                    badgeColor: Theme.statusColors[1]; badgeIcon: "warning_amber"
                    title: "Chariot élévateur"
                    subtitle: "Type: Transport\nProch. maint: 25/03/2026"
                }
                ListCard {
                    Layout.fillWidth: true
                    badgeColor: Theme.statusColors[2]; badgeIcon: "error_outline"
                    title: "Presse hydraulique à commande numérique de grande capacité"
                    subtitle: "Type: Machine\nProch. maint: 01/01/2026"
                }
                SectionHeading { Layout.fillWidth: true; Layout.topMargin: Theme.spacingM; text: "Historique des interventions" }
                ListCard {
                    Layout.fillWidth: true
                    interactive: false
                    badgeColor: Theme.urgent; badgeIcon: "flash_on"
                    title: "Corrective"; subtitle: "12/02/2026"; subtitleLines: 1
                    trailing: Label { text: "1 234,50 €"; color: Theme.onSurface; font.pixelSize: Theme.fontBodyLarge }
                }
                ListCard {
                    Layout.fillWidth: true
                    badgeColor: Theme.primary; badgeContentColor: Theme.onPrimary; badgeText: "JD"
                    title: "Jeanne Dupont"; subtitle: "Technicienne"
                    trailingIcon: ""
                }
                AppCard {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 96
                    EmptyState { text: "Aucune intervention enregistrée." }
                }
            }

            // Fields and buttons
            ColumnLayout {
                Layout.preferredWidth: 360
                Layout.alignment: Qt.AlignTop
                spacing: Theme.spacingL

                SectionHeading { Layout.fillWidth: true; text: "Formulaire" }
                OutlinedTextField {
                    id: nameField
                    Layout.fillWidth: true
                    label: "Nom de l'équipement"; leadingIcon: "precision_manufacturing"
                    text: "Compresseur d'air"
                }
                OutlinedTextField {
                    Layout.fillWidth: true
                    label: "Type (ex: Machine, Transport)"; leadingIcon: "category"
                }
                OutlinedTextField {
                    Layout.fillWidth: true
                    label: "Nom de l'équipement"; leadingIcon: "precision_manufacturing"
                    errorText: "Veuillez entrer un nom."
                }
                DateField {
                    id: dateField
                    Layout.fillWidth: true
                    label: "Date de mise en service"
                    text: "05/03/2026"; day: "2026-03-05"
                }
                DateField {
                    Layout.fillWidth: true
                    flat: true
                    text: "Date de fin: 05/03/2026"; day: "2026-03-05"
                }
                OutlinedComboBox {
                    id: equipmentCombo
                    Layout.fillWidth: true
                    label: "Équipement"; leadingIcon: "build"
                    model: ["Compresseur d'air", "Chariot élévateur"]
                }
                OutlinedComboBox {
                    Layout.fillWidth: true
                    label: "Collaborateur"
                    model: ["Jeanne Dupont"]
                    currentIndex: -1
                    errorText: "Veuillez choisir un collaborateur."
                }
                AppButton {
                    Layout.fillWidth: true
                    text: "Enregistrer"; iconName: "save"
                    font.pixelSize: Theme.fontButtonLarge
                }
                RowLayout {
                    spacing: Theme.spacingS
                    AppButton { text: "Filtrer"; kind: "tonal" }
                    AppButton { text: "Modifier"; kind: "outlined"; iconName: "edit" }
                    AppButton { text: "Désactivé"; enabled: false }
                }
                RowLayout {
                    spacing: Theme.spacingS
                    AppButton { text: "Annuler"; kind: "text" }
                    AppButton { text: "Supprimer"; kind: "text"; tint: Theme.destructiveText }
                }
            }

            // Icons and colours
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: Theme.spacingS

                SectionHeading { Layout.fillWidth: true; text: "Icônes" }
                GridLayout {
                    columns: 6
                    rowSpacing: Theme.spacingS
                    columnSpacing: Theme.spacingM
                    Repeater {
                        model: ["precision_manufacturing", "warning_amber", "error_outline", "arrow_forward_ios",
                                "flash_on", "build", "rocket_launch", "category", "calendar_today", "delete_forever",
                                "edit", "add", "save", "arrow_back", "dark_mode", "light_mode", "info", "print",
                                "search", "check", "close", "flag", "chevron_left", "chevron_right"]
                        delegate: AppIcon {
                            required property string modelData
                            required property int index
                            name: modelData
                            color: index % 3 === 0 ? Theme.primary : Theme.onSurface
                        }
                    }
                }
                RowLayout {
                    spacing: Theme.spacingM
                    AppIcon { name: "precision_manufacturing"; size: 40; color: Theme.primary }
                    AppIcon { name: "flag"; size: 30; color: Theme.statusOk }
                    AppIcon { name: "flag"; size: 30; color: Theme.statusSoon }
                    AppIcon { name: "flag"; size: 30; color: Theme.statusLate }
                    AppIcon { name: "rocket_launch"; size: 30 }
                    AppIcon { name: "flash_on"; color: Theme.urgent }
                    AppIcon { name: "build"; color: Theme.muted }
                    AppIcon { name: "delete_forever"; color: Theme.destructive }
                }
                SectionHeading { Layout.fillWidth: true; Layout.topMargin: Theme.spacingM; text: "États"; divider: true }
                Repeater {
                    model: ["À jour", "Bientôt requise", "En retard"]
                    delegate: RowLayout {
                        id: stateRow
                        required property string modelData
                        required property int index
                        spacing: Theme.spacingS
                        Rectangle { width: 24; height: 24; radius: 12; color: Theme.statusColors[stateRow.index] }
                        Label {
                            text: "Statut: " + stateRow.modelData
                            color: Theme.statusColors[stateRow.index]
                            font.weight: Font.Bold
                            font.pixelSize: Theme.fontBodyLarge
                        }
                    }
                }
                AppCard {
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingM
                    Material.elevation: 4
                    ColumnLayout {
                        anchors.fill: parent
                        Label { text: "Compresseur d'air"; color: Theme.onSurface; font.pixelSize: Theme.fontHeadlineSmall }
                        Label { text: "Machine"; color: Theme.onSurfaceVariant; font.pixelSize: Theme.fontBodyMedium }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirm
        objectName: "confirmDialog"
        title: "Confirmer la suppression"
        message: "Êtes-vous certain de vouloir supprimer l'équipement \"Compresseur d'air\" et tout son historique (pannes et interventions) ?\n\nCette action est irréversible."
    }

    MessageHost {}
}
