import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Ornavel

// A button with the shape and colours of the current scheme: a full pill,
// text as typed (no capitals). kind: "filled" (main action), "tonal",
// "outlined" or "text" (secondary actions, dialog buttons).
Button {
    id: control

    property string kind: "filled"

    readonly property bool hasContainer: kind === "filled" || kind === "tonal"
    readonly property color containerColor: kind === "filled" ? Theme.primary
                                           : kind === "tonal" ? Theme.secondaryContainer
                                           : "transparent"
    readonly property color contentColor: !enabled ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
                                         : kind === "filled" ? Theme.onPrimary
                                         : kind === "tonal" ? Theme.onSecondaryContainer
                                         : Theme.primary

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    topInset: 4
    bottomInset: 4
    padding: 0
    topPadding: 4
    bottomPadding: 4
    leftPadding: kind === "text" ? 12 : 24
    rightPadding: kind === "text" ? 12 : 24
    spacing: 8
    font.capitalization: Font.MixedCase
    font.weight: Font.Medium
    font.pixelSize: 14
    icon.width: 18
    icon.height: 18
    icon.color: contentColor

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.contentColor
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
    }
}
