pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Shop

// "Modifier Article": the article's values in their own form. "Sauvegarder"
// saves and closes when every field passes; "Annuler" or Escape changes
// nothing.
Dialog {
    id: dialog

    required property ShopController shop

    function _save() {
        if (dialog.shop.saveEdit())
            dialog.close();
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 2 * Theme.spacingXl : 560)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Theme.spacingXl : implicitHeight)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    title: qsTr("Modifier Article")
    Material.elevation: 6

    onOpened: fields.firstItem.forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}

    // Ctrl+S saves as the button does; the window's own keys wait while
    // the dialog is open.
    Shortcut {
        sequences: KeyContract.sequences("save")
        enabled: dialog.opened
        onActivated: dialog._save()
    }

    background: DialogSurface {
        elevation: dialog.Material.elevation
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
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: fields.implicitHeight + Theme.spacingS
        contentWidth: width
        contentHeight: fields.implicitHeight + Theme.spacingS
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ArticleFields {
            id: fields
            objectName: "editFields"
            y: Theme.spacingS
            width: scroller.width
            form: dialog.shop.editForm
            surfaceColor: Theme.surface
            nextItem: cancelButton
            onSubmitted: dialog._save()
        }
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
                objectName: "editCancelButton"
                kind: "text"
                text: qsTr("Annuler")
                KeyNavigation.tab: saveButton
                onClicked: dialog.close()
            }
            AppButton {
                id: saveButton
                objectName: "editSaveButton"
                kind: "filled"
                text: qsTr("Sauvegarder")
                KeyNavigation.tab: fields.firstItem
                onClicked: dialog._save()
            }
        }
    }
}
