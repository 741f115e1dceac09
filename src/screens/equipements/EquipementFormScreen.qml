pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Equipements

// Adds a piece of equipment (no equipementId) or edits one. Fields are
// checked when "Enregistrer" is pressed; a valid form saves, then closes. A
// refused save leaves the form open as typed, with the reason below.
ScreenPage {
    id: screen
    objectName: "equipementFormScreen"

    property string equipementId
    property QtObject dataService: VessaService
    readonly property alias form: form

    title: form.title
    initialFocus: nomField.input
    hasChanges: changes.modified
    keyActions: ({ save: screen._submitForm })

    function _submitForm() {
        form.submit();
    }

    function _selectDate() {
        dateField.open();
    }

    EquipementForm {
        id: form
        service: screen.dataService
        equipementId: screen.equipementId
        messages: Messages
        onSaved: screen.closeIfOnTop()
    }

    FormChanges {
        id: changes
        target: form
        fields: ["nom", "type", "dateIso"]
    }

    EmptyState {
        objectName: "notFoundText"
        visible: form.notFound
        text: qsTr("Équipement non trouvé ou supprimé.")
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !form.notFound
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
                id: nomField
                objectName: "nomField"
                Layout.fillWidth: true
                label: qsTr("Nom de l'équipement")
                leadingIcon: "precision_manufacturing"
                text: form.nom
                errorText: form.nomError
                onTextChanged: form.nom = text
            }

            OutlinedTextField {
                id: typeField
                objectName: "typeField"
                Layout.fillWidth: true
                label: qsTr("Type (ex: Machine, Transport)")
                leadingIcon: "category"
                text: form.type
                errorText: form.typeError
                onTextChanged: form.type = text
                // The last text field: Enter saves.
                onAccepted: screen._submitForm()
            }

            DateField {
                id: dateField
                objectName: "dateField"
                Layout.fillWidth: true
                label: qsTr("Date de mise en service")
                text: form.dateText
                day: form.dateIso
                firstDay: form.firstDay
                lastDay: form.lastDay
                onPicked: isoDay => form.pickDate(isoDay)
            }

            OutlinedTextField {
                id: periodiciteField
                objectName: "periodiciteField"
                Layout.fillWidth: true
                label: qsTr("Périodicité (mois)")
                leadingIcon: "event_repeat"
                text: form.periodicite
                errorText: form.periodiciteError
                onTextChanged: form.periodicite = text
                onAccepted: screen._submitForm()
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
                text: qsTr("Enregistrer")
                iconName: "save"
                font.pixelSize: Theme.fontButtonLarge
                onClicked: screen._submitForm()
            }
        }
    }
}
