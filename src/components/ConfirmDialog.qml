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
    width: parent ? Math.min(560, parent.width - 2 * Theme.spacingXl,
                             Math.max(320, messageLabel.implicitWidth + leftPadding + rightPadding))
                  : 320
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

    background: Rectangle {
        radius: Theme.radiusXl
        color: Theme.cardColor
        layer.enabled: true
        layer.effect: ElevationEffect { elevation: dialog.Material.elevation }
    }

    header: Label {
        objectName: "dialogTitle"
        visible: dialog.title !== ""
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        wrapMode: Text.Wrap
    }

    contentItem: Label {
        id: messageLabel
        objectName: "dialogMessage"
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
