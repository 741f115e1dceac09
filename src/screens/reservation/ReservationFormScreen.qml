pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Reservation

// Creates a reservation (no key) or edits one. The subject and the
// collaborators are checked when "Enregistrer" is pressed; a save waits for
// its write, then emits finished(true) and closes (refused, the form stays
// open as typed); a delete starts its write without waiting and closes. The back
// action discards everything and emits nothing.
ScreenPage {
    id: screen
    objectName: "reservationFormScreen"

    // The box key of the reservation to edit; -1 or anything but a number:
    // a new one.
    property var reservationKey: -1
    // The start offered to a new reservation: an ISO date and time text (a
    // Date is taken too); empty: now.
    property var proposedStart: ""
    // The subject offered to a new reservation; empty: none.
    property string proposedSubject
    property QtObject dataService: VessaService
    readonly property alias form: form

    signal finished(bool saved)

    title: form.title
    initialFocus: subjectField.input
    hasChanges: changes.modified
    keyActions: ({ save: screen._submitForm })

    FormChanges {
        id: changes
        target: form
        fields: ["subject", "selectedKeys", "colorIndex", "allDay", "startText", "endText"]
    }

    actions: [
        IconButton {
            objectName: "deleteButton"
            visible: form.isEditing && !form.notFound
            iconName: "delete"
            toolTip: qsTr("Supprimer")
            onClicked: screen._deleteReservation()
        },
        IconButton {
            objectName: "saveButton"
            // One save at a time: Ctrl+S and Enter go through form.submit(), which
            // refuses too while a save runs.
            enabled: !form.saving
            visible: !form.notFound
            iconName: "save"
            toolTip: qsTr("Enregistrer")
            keys: KeyContract.keysText("save")
            onClicked: screen._submitForm()
        }
    ]

    function _submitForm() {
        form.submit();
    }

    function _deleteReservation() {
        if (form.isEditing)
            confirmDelete.open();
    }

    // The day, then the time (the form keeps the sequence); a cancelled
    // picker changes nothing.
    function _pickStartTime() {
        startField.open();
    }

    function _pickEndTime() {
        endField.open();
    }

    function _close() {
        screen.finished(true);
        screen.closeIfOnTop();
    }

    ReservationForm {
        id: form
        service: screen.dataService
        reservationKey: typeof screen.reservationKey === "number" ? screen.reservationKey : -1
        proposedStart: screen.proposedStart instanceof Date ? screen.proposedStart.toISOString()
                       : typeof screen.proposedStart === "string" ? screen.proposedStart : ""
        messages: Messages
        Component.onCompleted: {
            if (!form.isEditing && screen.proposedSubject !== "")
                form.subject = screen.proposedSubject;
        }
        onSaved: screen._close()
        onDeleted: screen._close()
        onChoosingTimeChanged: {
            if (form.choosingTime)
                timePicker.openAt(form.pickHour, form.pickMinute);
        }
    }

    // The second step of a start or an end; the first is the field's picker.
    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        onPicked: (hour, minute) => form.chooseTime(hour, minute)
        onDismissed: form.cancelPick()
    }

    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: qsTr("Confirmation")
        message: qsTr("Voulez-vous vraiment supprimer ce rendez-vous ?")
        onConfirmed: form.deleteReservation()
    }

    EmptyState {
        objectName: "notFoundText"
        visible: form.notFound
        text: qsTr("Rendez-vous non trouvé ou supprimé.")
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
                id: subjectField
                objectName: "subjectField"
                Layout.fillWidth: true
                label: qsTr("Titre / Sujet")
                leadingIcon: "title"
                text: form.subject
                errorText: form.subjectError
                onTextChanged: form.subject = text
                // The only text field: Enter saves.
                onAccepted: screen._submitForm()
            }

            SectionHeading {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingS
                text: qsTr("Collaborateurs assignés")
            }

            Flow {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                Repeater {
                    model: form.collaborateurChips

                    delegate: FilterChip {
                        id: chip
                        required property var key
                        required property string name
                        required property bool selected

                        objectName: "collaborateurChip"
                        text: chip.name
                        checked: chip.selected
                        onClicked: form.toggleCollaborateur(chip.key)
                    }
                }
            }

            // Chosen, then deleted: not an assigned collaborator any more, kept
            // until the user removes it.
            Flow {
                Layout.fillWidth: true
                visible: form.deletedKeys.length > 0
                spacing: Theme.spacingS

                Repeater {
                    model: form.deletedKeys

                    delegate: InputChip {
                        id: deletedChip
                        required property var modelData

                        objectName: "deletedCollaborateurChip"
                        text: qsTr("Collaborateur supprimé")
                        italic: true
                        onRemoveRequested: form.toggleCollaborateur(deletedChip.modelData)
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                visible: form.collaborateurChoices.length === 0
                text: qsTr("Aucun collaborateur enregistré.")
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }

            SectionHeading {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingS
                text: qsTr("Couleur")
            }

            ColorSwatchRow {
                objectName: "colorRow"
                Layout.fillWidth: true
                colors: form.palette
                names: form.paletteNames
                currentIndex: form.colorIndex
                onChosen: index => form.chooseColor(index)
            }

            CheckBox {
                id: allDayBox
                objectName: "allDayBox"
                Layout.leftMargin: -Theme.spacingS
                text: qsTr("Toute la journée")
                Accessible.name: allDayBox.text
                checked: form.allDay
                onToggled: form.allDay = allDayBox.checked
                Keys.onReturnPressed: form.allDay = !form.allDay
            }

            DateField {
                id: startField
                objectName: "startField"
                Layout.fillWidth: true
                enabled: !form.allDay
                label: qsTr("Début")
                leadingIcon: "schedule"
                text: form.startText
                day: form.startDay
                firstDay: form.firstDay
                lastDay: form.lastDay
                onOpened: form.pickStartTime()
                onPicked: isoDay => form.chooseDay(isoDay)
                onDismissed: form.cancelPick()
            }

            DateField {
                id: endField
                objectName: "endField"
                Layout.fillWidth: true
                enabled: !form.allDay
                label: qsTr("Fin")
                leadingIcon: "watch_later"
                text: form.endText
                errorText: form.endError
                day: form.endDay
                firstDay: form.firstDay
                lastDay: form.lastDay
                onOpened: form.pickEndTime()
                onPicked: isoDay => form.chooseDay(isoDay)
                onDismissed: form.cancelPick()
            }
        }
    }
}
