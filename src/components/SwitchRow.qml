pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel

// An on/off row: an icon that follows the state (onIcon / offIcon), a label,
// the switch at the right. A click anywhere on the row, Space or Enter
// toggles it; toggled() tells the user's change.
//
//   SwitchRow {
//       text: "Intervention Urgente"; onIcon: "flash_on"; offIcon: "flash_off"
//       checked: form.urgente
//       onToggled: form.urgente = checked
//   }
FocusScope {
    id: row

    property string text
    property string onIcon
    property string offIcon
    property color iconColor: Theme.onSurfaceVariant
    property alias checked: toggle.checked
    property alias control: toggle

    signal toggled()

    implicitWidth: layout.implicitWidth
    implicitHeight: Math.max(48, layout.implicitHeight)
    activeFocusOnTab: false

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            toggle.forceActiveFocus(Qt.MouseFocusReason);
            toggle.toggle();
            row.toggled();
        }
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        spacing: Theme.spacingL

        AppIcon {
            objectName: "switchIcon"
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: Theme.spacingL
            name: toggle.checked ? row.onIcon : row.offIcon
            color: row.iconColor
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.text
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyLarge
            elide: Text.ElideRight
        }
        Switch {
            id: toggle
            objectName: "switch"
            focus: true
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: row.text
            onToggled: row.toggled()
            Keys.onReturnPressed: { toggle.toggle(); row.toggled(); }
            Keys.onEnterPressed: { toggle.toggle(); row.toggled(); }
        }
    }
}
