pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A value held by a form that the user may take away: its text, then a
// cross. A click, Enter, Space or Delete emits removeRequested(); the
// tooltip and the accessible name say so (`removeText`). `italic` marks a
// value that stands for something gone ("Collaborateur supprimé").
//
//   InputChip { text: qsTr("Collaborateur supprimé"); italic: true
//               onRemoveRequested: form.toggleCollaborateur(key) }
AbstractButton {
    id: chip

    property string removeText: qsTr("Retirer")
    property bool italic: false

    signal removeRequested()

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 32
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    leftPadding: Theme.spacingM
    rightPadding: Theme.spacingS
    Accessible.name: chip.removeText + " : " + chip.text
    ToolTip.visible: chip.hovered || chip.visualFocus
    ToolTip.text: chip.removeText
    ToolTip.delay: 500

    onClicked: chip.removeRequested()
    Keys.onReturnPressed: chip.removeRequested()
    Keys.onEnterPressed: chip.removeRequested()
    Keys.onDeletePressed: chip.removeRequested()

    contentItem: Row {
        id: row
        spacing: Theme.spacingXs
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: Theme.fontLabelLarge
            font.italic: chip.italic
            color: Theme.onSurfaceVariant
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "close"
            size: 18
            color: Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        radius: Theme.radiusS
        color: chip.hovered ? Theme.surfaceVariant : "transparent"
        border.width: 1
        border.color: Theme.outline
        FocusRing {
            radius: Theme.radiusS
            shown: chip.visualFocus
        }
    }
}
