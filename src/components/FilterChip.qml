pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A filter of a list that is on or off: a rounded label, filled and ticked
// when on. `checked` shows the filter's state, which the screen keeps (the
// chip never turns itself on); clicked() comes from a click, Space or Enter.
//
//   FilterChip { text: "En cours"; checked: query.filters.state === "enCours"
//                onClicked: query.setFilter("state", checked ? "" : "enCours") }
AbstractButton {
    id: chip

    // Longer texts end in an ellipsis (a name from the register).
    property real maximumTextWidth: Number.POSITIVE_INFINITY

    checkable: false
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    implicitHeight: 32
    implicitWidth: row.implicitWidth + 2 * Theme.spacingM
    Accessible.role: Accessible.CheckBox
    Accessible.name: chip.text
    Accessible.checked: chip.checked

    background: Rectangle {
        radius: Theme.radiusS
        color: chip.checked ? Theme.secondaryContainer
                            : (chip.hovered ? Theme.surfaceVariant : "transparent")
        border.width: chip.checked ? 0 : 1
        border.color: Theme.outline
        FocusRing {
            radius: Theme.radiusS
            shown: chip.visualFocus
        }
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.spacingXs
            AppIcon {
                visible: chip.checked
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 18
                color: Theme.onSecondaryContainer
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: chip.text
                width: Math.min(implicitWidth, chip.maximumTextWidth)
                elide: Text.ElideRight
                font.pixelSize: Theme.fontLabelLarge
                color: chip.checked ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
            }
        }
    }

    // Enter does what Space does.
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
}
