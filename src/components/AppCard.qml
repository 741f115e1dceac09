pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ornavel

// A card in the theme's settings: elevation 2, corner radius 12, the theme's
// card colour. With `interactive`, it reacts to hover and press and emits
// clicked(); a card that takes keyboard focus shows a ring. A screen reader
// is told a card is a pane, whatever its role says: a card the user presses
// and reaches with Tab is a CardButton.
Pane {
    id: card

    property bool interactive: false
    readonly property bool pressed: tap.pressed

    signal clicked()

    padding: Theme.spacingL
    hoverEnabled: interactive && Qt.styleHints.useHoverEffects
    Material.elevation: Theme.cardElevation

    background: CardSurface {
        enabled: card.enabled
        elevation: card.Material.elevation
        interactive: card.interactive
        pressed: card.pressed
        hovered: card.hovered
        // The card itself, not a control inside it.
        focused: card.activeFocus && card.Window.activeFocusItem === card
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
