pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A text field with an outlined border, a label floating on the outline and
// an optional leading icon; errorText (when not empty) turns the outline red
// and shows under the field. accepted() on Enter. A read-only field is a
// button in disguise: a click, Enter or Space emits activated() (a date field
// opens its picker).
//
//   OutlinedTextField {
//       label: "Nom de l'équipement"; leadingIcon: "precision_manufacturing"
//       errorText: form.nomError
//       KeyNavigation.tab: typeField.input
//   }
FocusScope {
    id: field

    property string label
    property string leadingIcon
    property alias text: input.text
    property string errorText
    property alias readOnly: input.readOnly
    property string placeholderText
    // The colour the field lies on (behind the floating label).
    property alias surfaceColor: frame.surfaceColor
    property alias input: input

    signal accepted()
    signal activated()

    implicitWidth: 280
    implicitHeight: frame.implicitHeight + (errorLabel.visible ? errorLabel.implicitHeight : 0)
    activeFocusOnTab: false

    FieldFrame {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        label: field.label
        leadingIcon: field.leadingIcon
        focused: input.activeFocus
        filled: input.text !== "" || input.preeditText !== ""
        error: field.errorText !== ""
    }

    TextField {
        id: input
        objectName: "input"
        focus: true
        anchors.left: frame.left
        anchors.leftMargin: frame.contentX
        anchors.right: frame.right
        anchors.rightMargin: Theme.spacingL
        anchors.verticalCenter: frame.verticalCenter
        padding: 0
        topPadding: 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0
        background: null
        color: Theme.onSurface
        placeholderTextColor: Theme.onSurfaceVariant
        // Only once the label has moved up, or the two would overlap.
        placeholderText: frame.floated ? field.placeholderText : ""
        font.pixelSize: Theme.fontBodyLarge
        selectByMouse: true
        cursorVisible: activeFocus && !readOnly
        Accessible.name: field.label
        Accessible.description: field.errorText

        onAccepted: {
            if (!input.readOnly)
                field.accepted();
        }
        Keys.onPressed: event => {
            if (input.readOnly && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                   || event.key === Qt.Key_Space)) {
                event.accepted = true;
                field.activated();
            }
        }
    }

    // A read-only field answers a click anywhere in its frame (over the
    // input, which would otherwise take the press to select text).
    MouseArea {
        anchors.fill: frame
        enabled: input.readOnly
        visible: input.readOnly
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            input.forceActiveFocus(Qt.MouseFocusReason);
            field.activated();
        }
    }

    Label {
        id: errorLabel
        objectName: "errorText"
        textFormat: Text.PlainText
        anchors.top: frame.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: field.errorText !== ""
        topPadding: Theme.spacingXs
        leftPadding: Theme.spacingL
        rightPadding: Theme.spacingL
        text: field.errorText
        color: Theme.error
        font.pixelSize: Theme.fontBodySmall
        wrapMode: Text.Wrap
    }
}
