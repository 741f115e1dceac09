pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// The application's settings, from the dashboard's title bar: how next
// maintenances are worked out, the theme and the daily automatic backup. A
// choice applies at once and is kept with the theme preference.
Dialog {
    id: dialog

    property QtObject dataService: VessaService

    signal messageRequested(string text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    modal: true
    focus: true
    title: qsTr("Paramètres")
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    Material.elevation: 6

    function _showTeamModeDialog() {
        teamDialog.open();
        return teamDialog;
    }

    onOpened: {
        const chosen = ruleChoices.itemAt(settings.rule);
        if (chosen)
            chosen.forceActiveFocus(Qt.PopupFocusReason);
    }

    Overlay.modal: DialogScrim {}
    background: DialogSurface { elevation: dialog.Material.elevation }

    MaintenanceSettings {
        id: settings
        service: dialog.dataService
        settingsFile: ThemeController.settingsFile
        onMessageRequested: text => dialog.messageRequested(text)
    }

    header: Label {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        elide: Text.ElideRight
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS

        Label {
            textFormat: Text.PlainText
            text: qsTr("Échéances de maintenance")
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleMedium
        }
        // Each button shows the state applied: a click asks for a change and
        // gives the binding back, so a refused choice shows as refused.
        Repeater {
            id: ruleChoices
            model: settings.ruleLabels
            delegate: RadioButton {
                required property string modelData
                required property int index
                objectName: "rule" + index
                Layout.fillWidth: true
                text: modelData
                checked: settings.rule === index
                onClicked: {
                    settings.chooseRule(index);
                    checked = Qt.binding(() => settings.rule === index);
                }
            }
        }

        Label {
            Layout.topMargin: Theme.spacingL
            textFormat: Text.PlainText
            text: qsTr("Thème")
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleMedium
        }
        Repeater {
            model: [
                { label: qsTr("Système"), mode: ThemeController.System },
                { label: qsTr("Clair"), mode: ThemeController.Light },
                { label: qsTr("Sombre"), mode: ThemeController.Dark }
            ]
            delegate: RadioButton {
                required property var modelData
                required property int index
                objectName: "theme" + index
                Layout.fillWidth: true
                text: modelData.label
                checked: ThemeController.mode === modelData.mode
                onClicked: {
                    ThemeController.requestMode(modelData.mode);
                    checked = Qt.binding(() => ThemeController.mode === modelData.mode);
                }
            }
        }

        // A backup a day, kept in a folder of its own.
        SwitchRow {
            objectName: "autoBackupSwitch"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingL
            text: qsTr("Sauvegarde automatique")
            checked: AutoBackup.enabled
            onToggled: AutoBackup.enabled = checked
        }
        RowLayout {
            Layout.fillWidth: true
            enabled: AutoBackup.enabled
            spacing: Theme.spacingS
            Label {
                objectName: "autoBackupFolder"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: AutoBackup.folder
                elide: Text.ElideMiddle
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
            AppButton {
                objectName: "autoBackupFolderButton"
                kind: "text"
                text: qsTr("Changer…")
                onClicked: folderDialog.open()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            enabled: AutoBackup.enabled
            spacing: Theme.spacingS
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: qsTr("Sauvegardes conservées")
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyMedium
            }
            SpinBox {
                objectName: "autoBackupKept"
                from: 1
                to: 365
                editable: true
                value: AutoBackup.kept
                onValueModified: AutoBackup.kept = value
                Accessible.name: qsTr("Sauvegardes conservées")
            }
        }

        // Where the register is: this workstation, or the site's server.
        Label {
            Layout.topMargin: Theme.spacingL
            textFormat: Text.PlainText
            text: qsTr("Mode équipe")
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleMedium
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            Label {
                objectName: "teamModeSummary"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: dialog.dataService && dialog.dataService.teamLocation.length > 0
                      ? qsTr("Registre partagé : %1").arg(dialog.dataService.teamLocation)
                      : qsTr("Registre sur ce poste")
                elide: Text.ElideMiddle
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
            AppButton {
                objectName: "teamModeButton"
                kind: "text"
                text: qsTr("Configurer…")
                onClicked: dialog._showTeamModeDialog()
            }
        }
    }

    TeamModeDialog {
        id: teamDialog
        dataService: dialog.dataService
        onMessageRequested: text => dialog.messageRequested(text)
    }

    FolderDialog {
        id: folderDialog
        title: qsTr("Dossier des sauvegardes automatiques")
        currentFolder: "file://" + AutoBackup.folder
        onAccepted: {
            if (!AutoBackup.chooseFolder(folderDialog.selectedFolder))
                dialog.messageRequested(AutoBackup.folderError);
        }
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + Theme.spacingXl
        AppButton {
            id: closeButton
            objectName: "closeButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.top: parent.top
            kind: "text"
            text: qsTr("Fermer")
            onClicked: dialog.close()
        }
    }
}
