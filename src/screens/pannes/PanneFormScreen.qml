pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Pannes

// Reports a breakdown (no panneId) or edits one. Fields are checked when
// "Enregistrer" is pressed; a valid form saves, then closes. A refused save
// leaves the form open as typed, with the reason below.
ScreenPage {
    id: screen
    objectName: "panneFormScreen"

    property string panneId
    // The equipment a new breakdown concerns (reported from its detail);
    // ignored when editing.
    property string equipementId
    property QtObject dataService: VessaService
    readonly property alias form: form

    title: form.title
    initialFocus: equipementField.combo
    hasChanges: changes.modified
    keyActions: ({ save: screen._submitForm })

    FormChanges {
        id: changes
        target: form
        fields: ["equipementIndex", "cause", "datePanneIso", "dateReparationIso"]
    }

    function _submitForm() {
        form.submit();
    }

    function _selectDatePanne() {
        datePanneField.open();
    }

    function _selectDateReparation() {
        dateReparationField.open();
    }

    PanneForm {
        id: form
        service: screen.dataService
        panneId: screen.panneId
        messages: Messages
        onSaved: screen.closeIfOnTop()
        Component.onCompleted: {
            if (screen.panneId === "" && screen.equipementId !== "")
                form.equipementId = screen.equipementId;
        }
    }

    EmptyState {
        objectName: "notFoundText"
        visible: form.notFound
        text: qsTr("Panne non trouvée ou supprimée.")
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
                label: qsTr("Équipement en panne")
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

            OutlinedTextField {
                id: causeField
                objectName: "causeField"
                Layout.fillWidth: true
                label: qsTr("Cause de la panne")
                leadingIcon: "report_problem"
                text: form.cause
                errorText: form.causeError
                onTextChanged: form.cause = text
                // The last text field: Enter saves.
                onAccepted: screen._submitForm()
            }

            DateField {
                id: datePanneField
                objectName: "datePanneField"
                Layout.fillWidth: true
                label: qsTr("Date de la panne")
                text: form.datePanneText
                day: form.datePanneIso
                firstDay: form.firstDay
                lastDay: form.lastDay
                onPicked: isoDay => form.pickDatePanne(isoDay)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                DateField {
                    id: dateReparationField
                    objectName: "dateReparationField"
                    Layout.fillWidth: true
                    label: qsTr("Date de réparation (optionnel)")
                    leadingIcon: "event_available"
                    text: form.dateReparationText
                    errorText: form.dateReparationError
                    // No repair date yet: the picker opens on today.
                    day: form.dateReparationIso
                    firstDay: form.firstDay
                    lastDay: form.lastDay
                    onPicked: isoDay => form.pickDateReparation(isoDay)
                }
                IconButton {
                    id: clearRepairButton
                    objectName: "clearRepairButton"
                    // The field never shows a message: its middle is the frame's.
                    Layout.alignment: Qt.AlignVCenter
                    iconName: "close"
                    toolTip: qsTr("Effacer la date de réparation")
                    onClicked: form.clearDateReparation()
                }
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
