pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Ornavel

// A modal question with two answers: cancelText then confirmText (in the
// destructive red when `destructive`). Each button emits its signal, then the
// dialog closes. Escape or a press outside closes it with no answer: only
// dismissed() is emitted.
//
//   ConfirmDialog {
//       id: confirm
//       title: "Confirmer la suppression"
//       message: "Êtes-vous certain … ?"
//       onConfirmed: …
//   }
//   … confirm.open()
Dialog {
    id: dialog

    property string message
    property string confirmText: qsTr("Supprimer")
    property string cancelText: qsTr("Annuler")
    property bool destructive: true

    signal confirmed()
    signal cancelled()
    signal dismissed()

    QtObject {
        id: state
        property bool answered: false
    }

    function answer(confirm: bool) {
        if (state.answered)
            return;
        state.answered = true;
        if (confirm)
            dialog.confirmed();
        else
            dialog.cancelled();
        dialog.close();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    // As wide as the message or the title needs, 560 at most (the window is
    // never narrower than 640). Measured on unwrapped copies, and never from
    // the parent's width: either way the height loops with the width.
    width: Math.min(560, Math.max(320, Math.ceil(messageWidth.implicitWidth) + 1 + leftPadding + rightPadding,
                                  Math.ceil(titleWidth.implicitWidth) + 1 + 2 * Theme.spacingXl))

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    Material.elevation: 6

    onAboutToShow: state.answered = false
    onOpened: cancelButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: {
        if (!state.answered)
            dialog.dismissed();
    }

    Overlay.modal: DialogScrim {}

    background: DialogSurface {
        elevation: dialog.Material.elevation

        // Unwrapped copies that measure the width (kept out of the content).
        Text {
            id: messageWidth
            textFormat: Text.PlainText
            visible: false
            text: dialog.message
            font: messageLabel.font
        }
        Text {
            id: titleWidth
            textFormat: Text.PlainText
            visible: false
            text: dialog.title
            font: titleLabel.font
        }
    }

    header: Label {
        id: titleLabel
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        visible: dialog.title !== ""
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        // One line: the dialog is made wide enough for it, and a title whose
        // height followed the width would loop with the dialog's height.
        elide: Text.ElideRight
    }

    contentItem: Label {
        id: messageLabel
        objectName: "dialogMessage"
        textFormat: Text.PlainText
        text: dialog.message
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyMedium
        lineHeight: 1.2
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + Theme.spacingXl
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.top: parent.top
            spacing: Theme.spacingS

            AppButton {
                id: cancelButton
                objectName: "cancelButton"
                kind: "text"
                text: dialog.cancelText
                KeyNavigation.right: confirmButton
                KeyNavigation.tab: confirmButton
                onClicked: dialog.answer(false)
            }
            AppButton {
                id: confirmButton
                objectName: "confirmButton"
                kind: "text"
                text: dialog.confirmText
                tint: dialog.destructive ? Theme.destructiveText : Theme.primary
                KeyNavigation.left: cancelButton
                KeyNavigation.tab: cancelButton
                onClicked: dialog.answer(true)
            }
        }
    }
}
