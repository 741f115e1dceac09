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

    // Pushes the screen of a route (by its name in the route table) over this
    // one; a route not built yet opens the placeholder page. Returns the
    // screen pushed (null when this page is on no stack), so that a caller
    // can listen to it.
    function openRoute(name: string, properties: var) {
        const view = page.StackView.view;
        if (view)
            return view.push(Routes.url(name), Routes.properties(name, properties ?? {}));
        return null;
    }

    // Leaves this screen, unless another one has been pushed over it since.
    function closeIfOnTop() {
        const view = page.StackView.view;
        if (view && view.currentItem === page)
            view.pop();
    }
}
