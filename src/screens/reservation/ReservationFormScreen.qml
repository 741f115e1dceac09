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
    // Which value the open pickers set, and the day already picked.
    property bool _pickingStart: true
    property string _pickedDay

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

    // Date first, then time; a cancelled picker changes nothing.
    function _pickStartTime() {
        if (form.allDay)
            return;
        screen._pickingStart = true;
        datePicker.openAt(form.startDay);
    }

    function _pickEndTime() {
        if (form.allDay)
            return;
        screen._pickingStart = false;
        datePicker.openAt(form.endDay);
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
    }

    DatePickerDialog {
        id: datePicker
        objectName: "datePicker"
        firstDay: "2020-01-01"
        lastDay: "2030-01-01"
        onPicked: isoDay => {
            screen._pickedDay = isoDay;
            if (screen._pickingStart)
                timePicker.openAt(form.startHour, form.startMinute);
            else
                timePicker.openAt(form.endHour, form.endMinute);
        }
    }

    TimePickerDialog {
        id: timePicker
        objectName: "timePicker"
        onPicked: (hour, minute) => {
            if (screen._pickingStart)
                form.pickStart(screen._pickedDay, hour, minute);
            else
                form.pickEnd(screen._pickedDay, hour, minute);
        }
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
                    model: form.collaborateurChoices

                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property var key: chip.modelData.key
                        readonly property bool selected: form.selectedKeys.indexOf(chip.key) >= 0

                        objectName: "collaborateurChip"
                        focusPolicy: Qt.StrongFocus
                        checkable: false
                        implicitHeight: 32
                        implicitWidth: chipRow.implicitWidth + leftPadding + rightPadding
                        leftPadding: chip.selected ? Theme.spacingS : Theme.spacingM
                        rightPadding: Theme.spacingM
                        text: chip.modelData.name
                        Accessible.role: Accessible.CheckBox
                        Accessible.checked: chip.selected
                        Accessible.name: chip.text
                        onClicked: form.toggleCollaborateur(chip.key)
                        Keys.onReturnPressed: form.toggleCollaborateur(chip.key)
                        Keys.onEnterPressed: form.toggleCollaborateur(chip.key)

                        contentItem: Row {
                            id: chipRow
                            spacing: Theme.spacingXs
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: chip.selected
                                name: "check"
                                size: 18
                                color: Theme.onSecondaryContainer
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.text
                                textFormat: Text.PlainText
                                font.pixelSize: Theme.fontLabelLarge
                                font.weight: Font.Medium
                                color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                            }
                        }
                        background: Rectangle {
                            radius: Theme.radiusS
                            color: chip.selected ? Theme.secondaryContainer : "transparent"
                            border.width: chip.selected ? 0 : 1
                            border.color: chip.visualFocus ? Theme.primary : Theme.outline
                            Rectangle {
                                anchors.fill: parent
                                radius: parent.radius
                                color: Theme.onSurface
                                opacity: chip.down ? 0.12 : (chip.hovered || chip.visualFocus) ? 0.08 : 0
                            }
                        }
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

                        delegate: AbstractButton {
                            id: deletedChip
                            required property var modelData

                            objectName: "deletedCollaborateurChip"
                            focusPolicy: Qt.StrongFocus
                            implicitHeight: 32
                            implicitWidth: deletedRow.implicitWidth + leftPadding + rightPadding
                            leftPadding: Theme.spacingM
                            rightPadding: Theme.spacingS
                            text: qsTr("Collaborateur supprimé")
                            Accessible.name: qsTr("Retirer : Collaborateur supprimé")
                            ToolTip.visible: deletedChip.hovered || deletedChip.visualFocus
                            ToolTip.text: qsTr("Retirer")
                            onClicked: form.toggleCollaborateur(deletedChip.modelData)
                            Keys.onReturnPressed: form.toggleCollaborateur(deletedChip.modelData)
                            Keys.onEnterPressed: form.toggleCollaborateur(deletedChip.modelData)
                            Keys.onDeletePressed: form.toggleCollaborateur(deletedChip.modelData)

                            contentItem: Row {
                                id: deletedRow
                                spacing: Theme.spacingXs
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: deletedChip.text
                                    textFormat: Text.PlainText
                                    font.pixelSize: Theme.fontLabelLarge
                                    font.italic: true
                                    color: Theme.onSurfaceVariant
                                }
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "close"
                                    size: 18
                                    color: Theme.onSurfaceVariant
                                }
                            }
                            background: Rectangle {
                                radius: Theme.radiusS
                                color: "transparent"
                                border.width: 1
                                border.color: deletedChip.visualFocus ? Theme.primary : Theme.outline
                            }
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

            OutlinedTextField {
                id: startField
                objectName: "startField"
                Layout.fillWidth: true
                enabled: !form.allDay
                // Material's disabled look: the kit's field does not dim itself.
                opacity: enabled ? 1 : 0.38
                label: qsTr("Début")
                leadingIcon: "schedule"
                readOnly: true
                text: form.startText
                onActivated: screen._pickStartTime()
            }

            OutlinedTextField {
                id: endField
                objectName: "endField"
                Layout.fillWidth: true
                enabled: !form.allDay
                // Material's disabled look: the kit's field does not dim itself.
                opacity: enabled ? 1 : 0.38
                label: qsTr("Fin")
                leadingIcon: "watch_later"
                readOnly: true
                text: form.endText
                errorText: form.endError
                onActivated: screen._pickEndTime()
            }
        }
    }
}
