pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel

// Long work under way: a determinate bar (indeterminate while `progress` is
// below 0) and "Annuler", which emits cancelRequested() and waits for the
// work to stop; the caller closes the dialog when the work ends. Escape
// cancels too.
//
//   ProgressDialog {
//       title: "Sauvegarde en cours…"
//       progress: backend.progress
//       visible: backend.busy
//       onCancelRequested: backend.cancel()
//   }
Dialog {
    id: dialog

    property real progress: -1
    property string message
    property bool cancellable: true

    signal cancelRequested()

    // Set once "Annuler" was pressed: the work stops at its next step.
    property bool cancelling: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 400
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    Material.elevation: 6

    // Gone at once when the work ends: a click right after it (the next
    // menu, the next action) reaches the screen, not a fading scrim.
    exit: null
    onAboutToShow: dialog.cancelling = false
    onOpened: cancelButton.forceActiveFocus(Qt.PopupFocusReason)

    function requestCancel() {
        if (!dialog.cancellable || dialog.cancelling)
            return;
        dialog.cancelling = true;
        dialog.cancelRequested();
    }

    Overlay.modal: DialogScrim {}
    background: DialogSurface {
        elevation: dialog.Material.elevation
    }

    header: Label {
        objectName: "dialogTitle"
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        elide: Text.ElideRight
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingM
        Keys.onEscapePressed: dialog.requestCancel()

        ProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            indeterminate: dialog.progress < 0
            value: Math.max(0, dialog.progress)
        }
        Label {
            textFormat: Text.PlainText
            objectName: "progressText"
            Layout.fillWidth: true
            text: dialog.cancelling ? qsTr("Annulation…")
                  : dialog.progress >= 0 ? Math.round(dialog.progress * 100) + "\u00a0%" : dialog.message
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: cancelButton.implicitHeight + Theme.spacingXl
        AppButton {
            id: cancelButton
            objectName: "progressCancelButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.top: parent.top
            kind: "text"
            text: qsTr("Annuler")
            enabled: dialog.cancellable && !dialog.cancelling
            onClicked: dialog.requestCancel()
            Keys.onEscapePressed: dialog.requestCancel()
        }
    }
}
