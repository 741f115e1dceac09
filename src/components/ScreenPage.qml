pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// Every screen: a page with its top bar (title, back, actions) on the theme's
// background. The children are the body.
//
//   ScreenPage {
//       title: "Liste des Équipements"
//       actions: [ IconButton { iconName: "add"; toolTip: "Ajouter" } ]
//       ListView { anchors.fill: parent; … }
//   }
Page {
    id: page

    // The top bar's actions (IconButtons), at its right end.
    property alias actions: bar.actions
    property alias showBack: bar.showBack
    property alias centerTitle: bar.centerTitle
    property alias popOnBack: bar.popOnBack
    property alias topBar: bar

    background: Rectangle { color: Theme.background }

    header: TopBar {
        id: bar
        title: page.title
    }
}
