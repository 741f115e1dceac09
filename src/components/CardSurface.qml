pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Ornavel

// The look of a card, for a card's background: the theme's card colour and
// radius, the shadow of its elevation (a thin outline on the software
// renderer, which has no shader effects), the state layer of a card the user
// presses and its focus ring.
Rectangle {
    id: surface

    property int elevation: Theme.cardElevation
    // The state layer shows only on a card the user presses.
    property bool interactive: false
    property bool pressed: false
    property bool hovered: false
    // A card never takes the focus on a click: focused, it was reached by
    // the keyboard (Tab, or the arrows of its list, which give no keyboard
    // reason).
    property bool focused: false

    readonly property bool shadowed: surface.elevation > 0 && GraphicsInfo.api !== GraphicsInfo.Software

    radius: Theme.cardRadius
    color: Theme.cardColor
    border.width: !shadowed && surface.elevation > 0 ? 1 : 0
    border.color: Theme.outlineVariant

    layer.enabled: surface.enabled && shadowed
    layer.effect: ElevationEffect {
        elevation: surface.elevation
    }

    // State layer: the content colour over the card, faint on hover,
    // stronger while pressed.
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.onSurface
        opacity: !surface.interactive ? 0 : surface.pressed ? 0.12 : (surface.hovered || surface.focused) ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 100 } }
    }
    FocusRing {
        anchors.margins: 0
        radius: parent.radius
        shown: surface.focused
    }
}
