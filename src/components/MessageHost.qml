pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// The bar at the bottom of the window that shows the transient messages of
// `Messages`, one at a time. One instance lives in the main window.
Popup {
    id: host

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height - Theme.spacingXl : 0
    width: parent ? Math.min(560, parent.width - 2 * Theme.spacingL) : 344
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    // Above dialogs and their shade: a failure can happen while one is open.
    z: 1000
    visible: Messages.showing

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    background: Rectangle {
        radius: Theme.radiusS
        color: Theme.inverseSurface
    }
    contentItem: RowLayout {
        spacing: 0
        Label {
            objectName: "messageText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: Messages.current
            color: Theme.inverseOnSurface
            font.pixelSize: Theme.fontBodyMedium
            wrapMode: Text.Wrap
            leftPadding: Theme.spacingL
            rightPadding: Theme.spacingL
            topPadding: Theme.spacingM
            bottomPadding: Theme.spacingM
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        AppButton {
            objectName: "messageAction"
            visible: Messages.currentAction !== ""
            Layout.rightMargin: Theme.spacingS
            kind: "text"
            tint: Theme.inversePrimary
            text: Messages.currentAction
            onClicked: Messages.triggerAction()
        }
    }
}
