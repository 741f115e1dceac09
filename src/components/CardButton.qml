pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ornavel

// A card the user presses: the look of AppCard on a button, so that a
// screen reader is told it is one (Qt tells it a card is a pane, whatever
// its role says) and reads its `Accessible.name`. Reached with Tab (a click
// needs no focus); Enter or Space clicks. The content is given as children
// and laid out within the padding; the card is as tall as its first child.
//
//   CardButton {
//       Accessible.name: title
//       onClicked: …
//       RowLayout { anchors.fill: parent; … }
//   }
AbstractButton {
    id: card

    // False: a card only to read, which no press, Tab or key reaches.
    property bool interactive: true
    default property alias content: body.data

    // Not `enabled`: a card only to read still holds buttons of its own.
    focusPolicy: card.interactive ? Qt.TabFocus : Qt.NoFocus
    hoverEnabled: card.interactive && Qt.styleHints.useHoverEffects
    padding: Theme.spacingL
    Material.elevation: Theme.cardElevation

    implicitWidth: body.implicitWidth + card.leftPadding + card.rightPadding
    implicitHeight: body.implicitHeight + card.topPadding + card.bottomPadding

    background: CardSurface {
        enabled: card.enabled
        elevation: card.Material.elevation
        interactive: card.interactive
        pressed: card.interactive && card.down
        hovered: card.hovered
        // The card itself, not a control inside it.
        focused: card.activeFocus && card.Window.activeFocusItem === card
    }

    contentItem: Item {
        id: body
        z: 1  // over the pointer area
        implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
        implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0
    }

    // Under the content, over the whole card: the pointing hand on a card to
    // press; on a card only to read it takes the presses its content leaves,
    // so that the button never sees them.
    readonly property MouseArea _pointer: MouseArea {
        parent: card
        anchors.fill: parent
        acceptedButtons: card.interactive ? Qt.NoButton : Qt.AllButtons
        cursorShape: card.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
}
