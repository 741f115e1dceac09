pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// "Raccourcis clavier": the key contract as the user reads it, row by row
// (keys, where, what they do). Escape or "Fermer" closes it.
Dialog {
    id: dialog

    objectName: "shortcutsDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(720, parent ? parent.width - 2 * Theme.spacingXl : 720)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Theme.spacingXl : implicitHeight)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    title: qsTr("Raccourcis clavier")
    Material.elevation: 6

    onOpened: table.forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}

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

    contentItem: ListView {
        id: table
        objectName: "shortcutsTable"
        implicitHeight: contentHeight
        clip: true
        model: KeyContract.rows
        activeFocusOnTab: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: dialog.title
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row
            required property var modelData
            width: ListView.view.width
            implicitHeight: cells.implicitHeight
            height: cells.implicitHeight
            // The current row has the keyboard: it reads as one line.
            Accessible.role: Accessible.ListItem
            Accessible.name: row.modelData.keys + " : " + row.modelData.does + " (" + row.modelData.where + ")"

            // Ringed while the keys move it.
            FocusRing {
                anchors.margins: 0
                radius: Theme.radiusS
                shown: row.ListView.isCurrentItem && table.activeFocus
            }

            RowLayout {
                id: cells
                x: Theme.spacingXs
                width: row.width - 2 * Theme.spacingXs
                spacing: Theme.spacingL

                Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 160
                    Layout.alignment: Qt.AlignTop
                    topPadding: Theme.spacingXs
                    bottomPadding: Theme.spacingXs
                    text: row.modelData.keys
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontBodyMedium
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.preferredWidth: 200
                    Layout.alignment: Qt.AlignTop
                    topPadding: Theme.spacingXs
                    bottomPadding: Theme.spacingXs
                    text: row.modelData.where
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    topPadding: Theme.spacingXs
                    bottomPadding: Theme.spacingXs
                    text: row.modelData.does
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + Theme.spacingL
        AppButton {
            id: closeButton
            objectName: "shortcutsCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            kind: "text"
            text: qsTr("Fermer")
            onClicked: dialog.close()
        }
    }
}
