pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ornavel

// A round button holding one icon, with its tooltip on hover; the tooltip
// text is also its accessible name. `keys` names the keys that do the same,
// shown after the tooltip: "Ajouter un équipement (Ctrl+N)".
//
//   IconButton { iconName: "edit"; toolTip: "Modifier l'équipement"; onClicked: … }
ToolButton {
    id: control

    property string iconName
    property string toolTip
    // By default the foreground of the surroundings (the top bar's inside it).
    property color iconColor: control.Material.foreground
    property real iconSize: 24
    property string keys
    readonly property string fullToolTip: control.keys === "" ? control.toolTip
                                                               : control.toolTip + " (" + control.keys + ")"

    focusPolicy: Qt.StrongFocus
    // The tooltip is the button's only label: hover always counts.
    hoverEnabled: true
    Accessible.name: control.toolTip
    Accessible.description: control.keys
    ToolTip.text: control.fullToolTip
    ToolTip.visible: control.hovered && control.toolTip !== ""
    ToolTip.delay: 500

    // In the icon's colour, which reads on the surface behind (the top bar's
    // foreground on the top bar).
    FocusRing {
        anchors.margins: Theme.spacingXs
        radius: width / 2
        ringColor: control.iconColor
        shown: control.visualFocus
    }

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
