pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Collaborateurs

// Adds a collaborator (no key) or edits one. Both names are checked when the
// button is pressed; a valid form saves, then closes. A refused save leaves
// the form open as typed, with the reason below.
ScreenPage {
    id: screen
    objectName: "collaborateurFormScreen"

    // The box key of the collaborator to edit; -1 or anything but a number:
    // a new one.
    property var collaborateurKey: -1
    property QtObject dataService: VessaService
    readonly property alias form: form

    title: form.title
    initialFocus: prenomField.input
    hasChanges: changes.modified
    keyActions: ({ save: screen._submitForm })

    FormChanges {
        id: changes
        target: form
        fields: ["prenom", "nom", "fonction"]
    }

    function _submitForm() {
        form.submit();
    }

    CollaborateurForm {
        id: form
        service: screen.dataService
        collaborateurKey: typeof screen.collaborateurKey === "number" ? screen.collaborateurKey : -1
        messages: Messages
        onSaved: screen.closeIfOnTop()
    }

    EmptyState {
        objectName: "notFoundText"
        visible: form.notFound
        text: qsTr("Collaborateur non trouvé ou supprimé.")
    }

    Flickable {
        id: scroller
        visible: !form.notFound
        anchors.fill: parent
        contentWidth: width
        contentHeight: fields.implicitHeight + 2 * Theme.spacingL
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: fields
            x: Theme.spacingL
            y: Theme.spacingL
            width: scroller.width - 2 * Theme.spacingL
            spacing: Theme.spacingL

            OutlinedTextField {
                id: prenomField
                objectName: "prenomField"
                Layout.fillWidth: true
                label: qsTr("Prénom")
                leadingIcon: "person"
                text: form.prenom
                errorText: form.prenomError
                onTextChanged: form.prenom = text
            }

            OutlinedTextField {
                id: nomField
                objectName: "nomField"
                Layout.fillWidth: true
                label: qsTr("Nom")
                leadingIcon: "badge"
                text: form.nom
                errorText: form.nomError
                onTextChanged: form.nom = text
                // The last text field: Enter saves.
                onAccepted: screen._submitForm()
            }

            OutlinedComboBox {
                id: fonctionField
                objectName: "fonctionField"
                Layout.fillWidth: true
                label: qsTr("Fonction")
                leadingIcon: "work"
                model: form.roleLabels
                currentIndex: form.fonction
                onActivated: index => form.fonction = index
            }

            AppButton {
                id: saveButton
                objectName: "saveButton"
                // One save at a time: Ctrl+S and Enter go through form.submit(), which
                // refuses too while a save runs.
                enabled: !form.saving
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXl - Theme.spacingL
                kind: "filled"
                tint: Theme.primary
                text: form.submitText
                iconName: "save"
                font.pixelSize: Theme.fontBodyLarge
                font.weight: Font.Bold
                onClicked: screen._submitForm()
            }
        }
    }
}
