pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Ornavel

// A card in the theme's settings: elevation 2, corner radius 12, the theme's
// card colour. With `interactive`, it reacts to hover and press and emits
// clicked(); a card that takes keyboard focus shows a ring.
Pane {
    id: card

    property bool interactive: false
    readonly property bool pressed: tap.pressed

    signal clicked()

    padding: Theme.spacingL
    hoverEnabled: interactive && Qt.styleHints.useHoverEffects
    Material.elevation: Theme.cardElevation

    background: Rectangle {
        readonly property bool shadowed: card.Material.elevation > 0 && GraphicsInfo.api !== GraphicsInfo.Software

        radius: Theme.cardRadius
        color: Theme.cardColor
        // The software renderer has no shader effects: a thin outline stands
        // for the shadow.
        border.width: !shadowed && card.Material.elevation > 0 ? 1 : 0
        border.color: Theme.outlineVariant

        layer.enabled: card.enabled && shadowed
        layer.effect: ElevationEffect {
            elevation: card.Material.elevation
        }

        // State layer: the content colour over the card, faint on hover,
        // stronger while pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: !card.interactive ? 0 : card.pressed ? 0.12 : (card.hovered || card.activeFocus) ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }
        // A card never takes the focus on a click: focused, it was reached
        // by the keyboard (Tab, or the arrows of its list, which give no
        // keyboard reason).
        FocusRing {
            anchors.margins: 0
            radius: parent.radius
            shown: card.activeFocus
        }
    }

    // In the content item, under the card's children: a button inside the
    // card keeps its press. (The background lies under the card itself, which
    // takes every press, so handlers there see nothing.) Cards put their
    // content as children, never as a new contentItem, or these are lost.
    HoverHandler {
        enabled: card.interactive
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        enabled: card.interactive
        onTapped: card.clicked()
    }
}
