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
        radius: Theme.cardRadius
        color: Theme.cardColor

        layer.enabled: card.enabled && card.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: card.Material.elevation
        }

        // State layer: the content colour over the card, faint on hover,
        // stronger while pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: !card.interactive ? 0 : card.pressed ? 0.12 : (card.hovered || card.visualFocus) ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
            visible: card.visualFocus
        }
    }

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
