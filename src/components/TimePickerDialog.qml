pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// A modal 24-hour time picker: a field where the time is typed ("14:30",
// "14h30", "1430"), and two wheels, hours and minutes, with "Annuler" / "OK".
// Up and Down add or take one hour or minute (in the field: the part under
// the cursor); Enter is OK, Escape or a press outside cancel. OK emits
// picked(hour, minute); cancelling emits dismissed().
//
//   TimePickerDialog { id: clock; onPicked: (hour, minute) => form.setTime(hour, minute) }
//   … clock.openAt(9, 30)
Dialog {
    id: dialog

    readonly property alias time: time

    signal picked(int hour, int minute)
    // Closed without a time: Annuler, Escape, a press outside.
    signal dismissed()
    // Whether this opening ends with picked().
    property bool _answered: false

    function openAt(hour: int, minute: int) {
        time.start(hour, minute);
        entry.text = Qt.binding(() => time.text);
        dialog.open();
    }

    // Takes what the field holds (TimePickerModel.readEntry); false, with the
    // message under the field, when it is no time.
    function readEntry(): bool {
        if (!time.readEntry(entry.text))
            return false;
        entry.text = Qt.binding(() => time.text);
        return true;
    }

    function confirm() {
        if (!dialog.readEntry()) {
            entry.input.forceActiveFocus();
            return;
        }
        const hour = time.hour;
        const minute = time.minute;
        dialog._answered = true;
        dialog.close();
        dialog.picked(hour, minute);
    }

    // The arrows in the field, at the part under the cursor.
    function stepEntry(delta: int) {
        const position = entry.input.cursorPosition;
        if (!time.stepEntry(entry.text, position, delta))
            return;
        entry.text = Qt.binding(() => time.text);
        entry.input.cursorPosition = position;
    }

    TimePickerModel { id: time }

    // Leaving the field takes what it holds, as Enter would.
    Connections {
        target: entry.input
        function onEditingFinished() {
            if (dialog.opened)
                dialog.readEntry();
        }
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingM
    bottomPadding: 0
    Material.elevation: 6

    onAboutToShow: dialog._answered = false
    onOpened: {
        entry.input.forceActiveFocus(Qt.PopupFocusReason);
        entry.input.selectAll();
    }
    onClosed: {
        if (!dialog._answered)
            dialog.dismissed();
    }

    Overlay.modal: DialogScrim {}

    background: DialogSurface {
        elevation: dialog.Material.elevation
    }

    header: Label {
        textFormat: Text.PlainText
        text: qsTr("Sélectionner l'heure")
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontLabelLarge
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL

        OutlinedTextField {
            id: entry
            objectName: "timeEntry"
            Layout.fillWidth: true
            Layout.preferredWidth: 2 * 88 + 32
            label: qsTr("Heure (HH:mm)")
            leadingIcon: "schedule"
            surfaceColor: Theme.surface
            errorText: time.entryError
            input.inputMethodHints: Qt.ImhPreferNumbers
            input.maximumLength: 5
            onAccepted: dialog.confirm()
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Up)
                    dialog.stepEntry(1);
                else if (event.key === Qt.Key_Down)
                    dialog.stepEntry(-1);
                else
                    return;
                event.accepted = true;
            }
            KeyNavigation.tab: hours
            KeyNavigation.backtab: okButton
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Theme.spacingS

            TimeWheel {
                id: hours
                objectName: "hourWheel"
                Accessible.name: qsTr("Heures")
                size: 24
                value: time.hour
                onMoved: index => time.hour = index
                onStepped: delta => time.stepHour(delta)
                onEntered: dialog.confirm()
                KeyNavigation.tab: minutes
                KeyNavigation.backtab: entry.input
            }
            Label {
                textFormat: Text.PlainText
                text: ":"
                color: Theme.onSurface
                font.pixelSize: Theme.fontHeadlineMedium
            }
            TimeWheel {
                id: minutes
                objectName: "minuteWheel"
                Accessible.name: qsTr("Minutes")
                size: 60
                value: time.minute
                onMoved: index => time.minute = index
                onStepped: delta => time.stepMinute(delta)
                onEntered: dialog.confirm()
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: hours
            }
        }
    }

    footer: Item {
        implicitHeight: footerRow.implicitHeight + Theme.spacingL
        RowLayout {
            id: footerRow
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            anchors.top: parent.top
            anchors.topMargin: Theme.spacingXs
            spacing: Theme.spacingS

            AppButton {
                id: cancelButton
                objectName: "cancelButton"
                kind: "text"
                text: qsTr("Annuler")
                onClicked: dialog.close()
                KeyNavigation.tab: okButton
                KeyNavigation.backtab: minutes
            }
            AppButton {
                id: okButton
                objectName: "okButton"
                kind: "text"
                text: qsTr("OK")
                onClicked: dialog.confirm()
                KeyNavigation.tab: entry.input
                KeyNavigation.backtab: cancelButton
            }
        }
    }
}
