pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A round button holding one icon, with its tooltip on hover; the tooltip
// text is also its accessible name.
//
//   IconButton { iconName: "edit"; toolTip: "Modifier l'équipement"; onClicked: … }
ToolButton {
    id: control

    property string iconName
    property string toolTip
    // By default the foreground of the surroundings (the top bar's inside it).
    property color iconColor: control.Material.foreground
    property real iconSize: 24

    focusPolicy: Qt.StrongFocus
    Accessible.name: control.toolTip
    ToolTip.text: control.toolTip
    ToolTip.visible: control.hovered && control.toolTip !== ""
    ToolTip.delay: 500

    contentItem: Item {
        implicitWidth: control.iconSize
        implicitHeight: control.iconSize
        AppIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.38
        }
    }

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
