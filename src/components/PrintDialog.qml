pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel.Components
import Ornavel

// The window through which a generated document is looked at, printed or
// kept: progress while `job` generates, then its pages, or the reason it
// failed. "Imprimer…" opens the system's print dialog, "Enregistrer sous…"
// the save dialog; nothing is written unless the user saves. "Fermer" or
// Escape closes it; `closed()` (from Popup) tells the caller once per
// opening, whatever the user did.
//
//   PrintDialog { id: printDialog; job: backend.printJob; onClosed: … }
//   … printDialog.open()
Dialog {
    id: dialog

    property PrintJob job

    readonly property bool generating: dialog.job !== null && dialog.job.busy
    readonly property bool showsPages: dialog.job !== null && dialog.job.ready
    readonly property bool failed: dialog.job !== null && !dialog.job.busy && dialog.job.errorText !== ""

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.round(parent.width * 0.9)
    height: Math.round(parent.height * 0.92)

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    Material.elevation: 6

    onOpened: (dialog.showsPages ? printButton : closeButton).forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}
    background: DialogSurface { elevation: dialog.Material.elevation }

    header: RowLayout {
        spacing: Theme.spacingM
        Label {
            objectName: "printTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingL
            Layout.leftMargin: Theme.spacingXl
            text: dialog.job ? dialog.job.documentName : ""
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleLarge
            elide: Text.ElideMiddle
        }
        Label {
            objectName: "pageCountLabel"
            textFormat: Text.PlainText
            Layout.topMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingXl
            visible: dialog.showsPages
            text: dialog.job && dialog.job.pageCount > 1 ? dialog.job.pageCount + " pages" : "1 page"
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
        }
    }

    contentItem: Item {
        clip: true

        // The pages on a ground that sets them apart from white paper.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: Theme.spacingM
            color: Theme.surfaceVariant
            visible: dialog.showsPages

            // By file: an inline component would be bound to this file's
            // context, which the Loader inside a popup cannot give it. Made
            // once the preview's copy is written, a moment after the bytes.
            Loader {
                anchors.fill: parent
                active: dialog.showsPages && dialog.job.previewUrl.toString() !== ""
                source: "PdfPreview.qml"
                onLoaded: item.source = Qt.binding(() => dialog.job ? dialog.job.previewUrl : "")
            }
        }

        ColumnLayout {
            objectName: "generationProgress"
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Theme.spacingXl, 360)
            visible: dialog.generating
            spacing: Theme.spacingM
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Génération du PDF…"
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
            }
            ProgressBar {
                Layout.fillWidth: true
                from: 0
                to: 1
                indeterminate: !dialog.job || dialog.job.progress < 0
                value: dialog.job && dialog.job.progress >= 0 ? dialog.job.progress : 0
            }
            AppButton {
                objectName: "cancelGenerationButton"
                Layout.alignment: Qt.AlignHCenter
                kind: "text"
                text: qsTr("Annuler")
                onClicked: dialog.job.cancel()
            }
        }

        Label {
            objectName: "errorLabel"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(parent.width - 2 * Theme.spacingXl, 480)
            visible: dialog.failed
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.job ? dialog.job.errorText : ""
            color: Theme.destructiveText
            font.pixelSize: Theme.fontBodyLarge
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 2 * Theme.spacingM

        RowLayout {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingXl
            anchors.verticalCenter: parent.verticalCenter
            visible: dialog.job !== null && dialog.job.printing
            spacing: Theme.spacingS
            Label {
                textFormat: Text.PlainText
                text: "Impression…"
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
            ProgressBar {
                Layout.preferredWidth: 160
                from: 0
                to: 1
                value: dialog.job && dialog.job.progress >= 0 ? dialog.job.progress : 0
            }
        }

        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingS

            AppButton {
                id: printButton
                objectName: "printButton"
                kind: "filled"
                iconName: "print"
                text: "Imprimer…"
                enabled: dialog.showsPages && !dialog.job.printing
                KeyNavigation.tab: saveButton
                onClicked: dialog.job.print()
            }
            AppButton {
                id: saveButton
                objectName: "saveButton"
                kind: "outlined"
                iconName: "save"
                text: "Enregistrer sous…"
                enabled: dialog.showsPages
                KeyNavigation.tab: closeButton
                onClicked: dialog.job.saveAs()
            }
            AppButton {
                id: closeButton
                objectName: "closeButton"
                kind: "text"
                text: "Fermer"
                KeyNavigation.tab: printButton
                onClicked: dialog.close()
            }
        }
    }
}
