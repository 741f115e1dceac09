pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// "Mode équipe": the site's PostgreSQL server that every workstation
// shares. The password goes to the system's keychain; the choice applies at
// the next start.
Dialog {
    id: dialog

    property QtObject dataService: VessaService

    signal messageRequested(string text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 520
    modal: true
    focus: true
    title: qsTr("Mode équipe")
    closePolicy: Popup.CloseOnEscape
    padding: Theme.spacingXl
    topPadding: Theme.spacingM
    Material.elevation: 6

    onOpened: hostField.input.forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}
    background: DialogSurface { elevation: dialog.Material.elevation }

    TeamModeSettings {
        id: team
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
            objectName: "teamCurrentStorage"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: team.currentStorage
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
        }
        SwitchRow {
            objectName: "teamEnabledSwitch"
            Layout.fillWidth: true
            text: qsTr("Utiliser le serveur au démarrage")
            checked: team.enabled
            onToggled: team.enabled = checked
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            OutlinedTextField {
                id: hostField
                objectName: "teamHostField"
                Layout.fillWidth: true
                label: qsTr("Serveur")
                text: team.host
                errorText: team.hostError
                onTextChanged: team.host = text
            }
            OutlinedTextField {
                objectName: "teamPortField"
                Layout.preferredWidth: 110
                label: qsTr("Port")
                text: team.port
                errorText: team.portError
                input.inputMethodHints: Qt.ImhDigitsOnly
                onTextChanged: team.port = text
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            OutlinedTextField {
                objectName: "teamDatabaseField"
                Layout.fillWidth: true
                label: qsTr("Base de données")
                text: team.database
                errorText: team.databaseError
                onTextChanged: team.database = text
            }
            OutlinedTextField {
                objectName: "teamUserField"
                Layout.fillWidth: true
                label: qsTr("Utilisateur")
                text: team.user
                errorText: team.userError
                onTextChanged: team.user = text
            }
        }
        OutlinedTextField {
            id: passwordField
            objectName: "teamPasswordField"
            Layout.fillWidth: true
            label: qsTr("Mot de passe")
            placeholderText: qsTr("Laisser vide pour garder celui du trousseau")
            input.echoMode: TextInput.Password
        }
        SwitchRow {
            objectName: "teamTlsSwitch"
            Layout.fillWidth: true
            text: qsTr("Exiger une connexion chiffrée (TLS)")
            checked: team.requireTls
            onToggled: team.requireTls = checked
        }
        Label {
            objectName: "teamStatus"
            Layout.fillWidth: true
            visible: text.length > 0
            textFormat: Text.PlainText
            text: team.status
            wrapMode: Text.Wrap
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyMedium
        }
        Flow {
            Layout.fillWidth: true
            spacing: Theme.spacingS
            AppButton {
                objectName: "teamTestButton"
                kind: "tonal"
                text: qsTr("Tester la connexion")
                enabled: !team.busy
                onClicked: team.testConnection(passwordField.text)
            }
            AppButton {
                objectName: "teamPublishButton"
                kind: "text"
                text: qsTr("Publier le registre local sur le serveur")
                enabled: !team.busy
                onClicked: team.publish(passwordField.text)
            }
        }
    }

    footer: RowLayout {
        spacing: Theme.spacingS
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "closeButton"
            kind: "text"
            text: qsTr("Fermer")
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "teamSaveButton"
            Layout.rightMargin: Theme.spacingXl
            Layout.bottomMargin: Theme.spacingL
            text: qsTr("Enregistrer")
            enabled: !team.busy
            onClicked: {
                team.save(passwordField.text);
                passwordField.text = "";
            }
        }
    }
}
