pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A button with the shape and colours of the current scheme: a full pill,
// text as typed (no capitals), an optional icon before the text.
// kind: "filled" (main action), "tonal", "outlined" or "text" (secondary
// actions, dialog buttons). `tint` is the filled container, or the text of
// the other kinds (Theme.destructiveText for a delete).
Button {
    id: control

    property string kind: "filled"
    property string iconName
    property color tint: Theme.primary

    readonly property bool hasContainer: kind === "filled" || kind === "tonal"
    readonly property color containerColor: kind === "filled" ? control.tint
                                           : kind === "tonal" ? Theme.secondaryContainer
                                           : "transparent"
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : kind === "filled" ? Theme.onPrimary
                                         : kind === "tonal" ? Theme.onSecondaryContainer
                                         : control.tint

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    topInset: Theme.spacingXs
    bottomInset: Theme.spacingXs
    padding: 0
    topPadding: Theme.spacingXs
    bottomPadding: Theme.spacingXs
    leftPadding: kind === "text" ? Theme.spacingM : Theme.spacingXl
    rightPadding: kind === "text" ? Theme.spacingM : Theme.spacingXl
    spacing: Theme.spacingS
    font.capitalization: Font.MixedCase
    font.weight: Font.Medium
    font.pixelSize: Theme.fontLabelLarge
    // Qt's button tells a screen reader nothing of its text.
    Accessible.name: control.text

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: control.spacing

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: Math.round(control.font.pixelSize * 1.3)
                color: control.contentColor
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control.contentColor
                elide: Text.ElideRight
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: !control.hasContainer ? "transparent"
             : control.enabled ? control.containerColor
             : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
        border.width: control.kind === "outlined" ? 1 : 0
        border.color: Theme.outline

        // State layer: faint on hover and focus, stronger while pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.contentColor
            opacity: !control.enabled ? 0 : control.down ? 0.12
                   : (control.hovered || control.visualFocus) ? 0.08 : 0
        }
        // Keyboard focus ring.
        FocusRing {
            radius: height / 2
            gap: control.hasContainer ? Theme.focusRingWidth : 0
            shown: control.visualFocus
        }
    }

    // Buttons take Enter as well as Space.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
