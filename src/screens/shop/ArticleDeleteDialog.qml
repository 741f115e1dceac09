pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// Asks before an article is deleted: "Annuler", then "Supprimer" in white on
// a red button. Escape or a press outside answers nothing.
Dialog {
    id: dialog

    property string message

    signal confirmed()

    // The answer first: whoever listens still knows what was asked about.
    function answer(confirm: bool) {
        if (confirm)
            dialog.confirmed();
        dialog.close();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, Math.max(320, Math.ceil(messageWidth.implicitWidth) + 1 + leftPadding + rightPadding))
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    title: qsTr("Confirmer la suppression")
    Material.elevation: 6

    onOpened: cancelButton.forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}

    background: DialogSurface {
        elevation: dialog.Material.elevation
        Text {
            id: messageWidth
            textFormat: Text.PlainText
            visible: false
            text: dialog.message
            font: messageLabel.font
        }
    }

    header: Label {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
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
                text: qsTr("Annuler")
                KeyNavigation.right: confirmButton
                KeyNavigation.tab: confirmButton
                onClicked: dialog.answer(false)
            }
            Button {
                id: confirmButton
                objectName: "confirmButton"
                text: qsTr("Supprimer")
                Accessible.name: confirmButton.text
                focusPolicy: Qt.StrongFocus
                font.pixelSize: Theme.fontLabelLarge
                font.capitalization: Font.MixedCase
                leftPadding: Theme.spacingXl
                rightPadding: Theme.spacingXl
                topInset: Theme.spacingXs
                bottomInset: Theme.spacingXs
                background: Rectangle {
                    implicitHeight: 40
                    radius: height / 2
                    color: confirmButton.down ? Qt.darker(Theme.destructiveFill, 1.15) : Theme.destructiveFill
                    border.width: confirmButton.visualFocus ? 2 : 0
                    border.color: Theme.onSurface
                }
                contentItem: Label {
                    objectName: "confirmText"
                    textFormat: Text.PlainText
                    text: confirmButton.text
                    font: confirmButton.font
                    color: Theme.onStatus
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                KeyNavigation.left: cancelButton
                KeyNavigation.tab: cancelButton
                Keys.onReturnPressed: dialog.answer(true)
                Keys.onEnterPressed: dialog.answer(true)
                onClicked: dialog.answer(true)
            }
        }
    }
}
