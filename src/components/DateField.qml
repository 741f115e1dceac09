pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A date of a form with its own date picker. The field shows `text`, the day
// as the backend formats it ("05/03/2026"); a click, Enter, Space or Alt+Down
// opens the picker on `day` ("yyyy-MM-dd"; empty: today) within [firstDay,
// lastDay], which the screen binds to its backend. OK emits
// picked("yyyy-MM-dd"); Annuler, Escape or a press outside emit dismissed()
// and change nothing. Disabled, it is dimmed and does not open. `flat` draws
// a line of a dialog (the text, then a calendar icon) instead of an outlined
// field.
//
//   DateField {
//       label: "Date de mise en service"
//       text: form.dateText; day: form.dateIso
//       firstDay: form.firstDay; lastDay: form.lastDay
//       onPicked: isoDay => form.pickDate(isoDay)
//   }
FocusScope {
    id: field

    property string label
    property string leadingIcon: "calendar_today"
    property string text
    property string errorText
    property string day
    // Empty: the picker's own range.
    property string firstDay
    property string lastDay
    property bool flat: false
    // The colour the outlined field lies on (behind the floating label).
    property alias surfaceColor: outlined.surfaceColor
    // What takes the keyboard focus: the outlined field's input, or the line.
    readonly property Item input: field.flat ? line : outlined.input
    // The text of the flat line (a screen may name it).
    readonly property alias lineText: lineText
    readonly property alias picker: picker

    // The picker is about to open.
    signal opened()
    signal picked(string isoDay)
    signal dismissed()

    function open() {
        if (!field.enabled || picker.visible)
            return;
        field.opened();
        picker.openAt(field.day);
    }

    implicitWidth: field.flat ? line.implicitWidth : outlined.implicitWidth
    implicitHeight: field.flat ? line.implicitHeight : outlined.implicitHeight
    activeFocusOnTab: false
    // Material's disabled look.
    opacity: field.enabled ? 1 : 0.38

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down && (event.modifiers & Qt.AltModifier)) {
            event.accepted = true;
            field.open();
        }
    }

    OutlinedTextField {
        id: outlined
        anchors.left: parent.left
        anchors.right: parent.right
        visible: !field.flat
        focus: !field.flat
        label: field.label
        leadingIcon: field.leadingIcon
        readOnly: true
        text: field.text
        errorText: field.errorText
        onActivated: field.open()
    }

    // The dialog line: the text, a calendar icon at its end.
    Rectangle {
        id: line
        objectName: "line"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: field.flat
        focus: field.flat
        activeFocusOnTab: field.flat
        implicitWidth: lineText.implicitWidth + calendarIcon.width + 3 * Theme.spacingS
        implicitHeight: Math.max(lineText.implicitHeight, 40)
        radius: Theme.radiusS
        color: lineArea.containsMouse || line.activeFocus
               ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08) : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: field.text
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                field.open();
            }
        }

        // Only from the keyboard: a click opens the picker without focusing.
        FocusRing {
            radius: Theme.radiusS
            shown: line.activeFocus
        }
        Label {
            id: lineText
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingS
            anchors.right: calendarIcon.left
            anchors.verticalCenter: parent.verticalCenter
            text: field.text
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyLarge
            elide: Text.ElideRight
        }
        AppIcon {
            id: calendarIcon
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingS
            anchors.verticalCenter: parent.verticalCenter
            name: field.leadingIcon
            color: Theme.primary
        }
        MouseArea {
            id: lineArea
            anchors.fill: parent
            enabled: field.flat
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: field.open()
        }
    }

    DatePickerDialog {
        id: picker
        objectName: "datePicker"
        firstDay: field.firstDay
        lastDay: field.lastDay
        onPicked: isoDay => field.picked(isoDay)
        onDismissed: field.dismissed()
    }
}
