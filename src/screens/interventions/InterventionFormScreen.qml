pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Interventions

// Records a new intervention (no interventionId) or edits one. Fields are
// checked when "Enregistrer" is pressed; a valid form saves, then closes. A
// refused save leaves the form open as typed, with the reason below.
ScreenPage {
    id: screen
    objectName: "interventionFormScreen"

    property QtObject dataService: VessaService
    readonly property alias form: form
    // The intervention to edit; empty for a new one.
    property string interventionId
    // Offered to a new intervention (the dashboard's "À venir" card, the
    // equipment's detail); the day is today either way. Ignored when editing.
    property string equipementId
    property string interventionType

    title: form.title
    initialFocus: equipementField.combo
    hasChanges: changes.modified
    keyActions: ({ save: screen._submitForm })

    FormChanges {
        id: changes
        target: form
        fields: ["equipementIndex", "type", "dateDebutIso", "dateFinIso", "coutText", "dureeText", "urgente"]
    }

    function _submitForm() {
        form.submit();
    }

    function _selectDate(start) {
        (start ? dateDebutField : dateFinField).open();
    }

    function _selectStartDate() {
        screen._selectDate(true);
    }

    function _selectEndDate() {
        screen._selectDate(false);
    }

    InterventionForm {
        id: form
        service: screen.dataService
        interventionId: screen.interventionId
        messages: Messages
        onSaved: screen.closeIfOnTop()
        Component.onCompleted: {
            if (form.editMode)
                return;
            if (screen.equipementId !== "")
                form.equipementId = screen.equipementId;
            if (screen.interventionType !== "")
                form.type = screen.interventionType;
        }
    }

    EmptyState {
        objectName: "notFoundText"
        visible: form.notFound
        text: qsTr("Intervention non trouvée ou supprimée.")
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

            OutlinedComboBox {
                id: equipementField
                objectName: "equipementField"
                Layout.fillWidth: true
                label: qsTr("Équipement concerné")
                leadingIcon: "precision_manufacturing"
                model: form.equipementChoices
                textRole: "nom"
                valueRole: "id"
                detailRole: "type"
                searchModel: ChoiceFilter { choices: form.equipementChoices }
                currentIndex: form.equipementIndex
                // A new model makes the selector pick its first entry:
                // show the form's choice again, none included.
                onModelChanged: currentIndex = Qt.binding(() => form.equipementIndex)
                errorText: form.equipementError
                onActivated: index => form.equipementId = form.equipementChoices[index].id
            }

            OutlinedComboBox {
                id: typeField
                objectName: "typeField"
                Layout.fillWidth: true
                label: qsTr("Type d'intervention")
                leadingIcon: "category"
                model: form.typeChoices
                currentIndex: form.typeIndex
                onActivated: index => form.type = form.typeChoices[index]
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL

                DateField {
                    id: dateDebutField
                    objectName: "dateDebutField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("Date de début")
                    text: form.dateDebutText
                    day: form.dateDebutIso
                    firstDay: form.firstDay
                    lastDay: form.lastDay
                    onPicked: isoDay => form.pickDateDebut(isoDay)
                }
                DateField {
                    id: dateFinField
                    objectName: "dateFinField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("Date de fin")
                    leadingIcon: "event"
                    text: form.dateFinText
                    day: form.dateFinIso
                    firstDay: form.firstDay
                    lastDay: form.lastDay
                    onPicked: isoDay => form.pickDateFin(isoDay)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingL

                OutlinedTextField {
                    id: coutField
                    objectName: "coutField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("Coût (€)")
                    leadingIcon: "euro"
                    input.inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: form.coutText
                    errorText: form.coutError
                    onTextChanged: form.coutText = text
                    // Enter goes on to the duration, the last text field.
                    onAccepted: dureeField.input.forceActiveFocus(Qt.TabFocusReason)
                }
                OutlinedTextField {
                    id: dureeField
                    objectName: "dureeField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: qsTr("Durée (h)")
                    leadingIcon: "timer"
                    input.inputMethodHints: Qt.ImhDigitsOnly
                    text: form.dureeText
                    errorText: form.dureeError
                    onTextChanged: form.dureeText = text
                    // The last text field: Enter saves.
                    onAccepted: screen._submitForm()
                }
            }

            SwitchRow {
                id: urgenteField
                objectName: "urgenteField"
                Layout.fillWidth: true
                text: qsTr("Intervention Urgente")
                onIcon: "flash_on"
                offIcon: "flash_off"
                iconColor: urgenteField.checked ? Theme.urgent : Theme.muted
                checked: form.urgente
                onToggled: form.urgente = urgenteField.checked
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
