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
//       initialFocus: list
//       keyActions: ({ add: () => openRoute("equipementForm", {}) })
//       ListView { id: list; anchors.fill: parent; … }
//   }
//
// The window hands the keys of the contract to the screen on top: back
// (Escape, Alt+Left) to goBack(), the others to `keyActions`.
Page {
    id: page

    // The top bar's actions (IconButtons), at its right end.
    property alias actions: bar.actions
    property alias showBack: bar.showBack
    property alias centerTitle: bar.centerTitle
    // Back leaves the screen unless this is turned off (then only the top
    // bar's backClicked() is emitted).
    property bool popOnBack: true
    property alias topBar: bar
    // The keys this screen answers to: an action of the key contract ("add",
    // "save", "delete", …) to the function it runs, the same one its button
    // runs.
    property var keyActions: ({})
    // True while the screen holds what the user typed and has not saved:
    // leaving it then asks first.
    property bool hasChanges: false
    // The item that takes the keyboard each time the screen comes on top
    // (with its focus ring: the user sees where the keys go).
    property Item initialFocus: null

    background: Rectangle { color: Theme.background }

    header: TopBar {
        id: bar
        title: page.title
        popOnBack: false
        onBackClicked: page.goBack()
    }

    StackView.onActivated: {
        if (page.initialFocus)
            page.initialFocus.forceActiveFocus(Qt.TabFocusReason);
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

    // Runs `next` (which leaves this screen) at once, or once the user chose
    // to abandon the changes; "Continuer la saisie" keeps the screen as it is.
    function leaveThen(next) {
        if (!page.hasChanges) {
            next();
            return;
        }
        discardDialog.next = next;
        discardDialog.open();
    }

    // Back by the title bar, Escape or Alt+Left.
    function goBack() {
        if (page.popOnBack)
            page.leaveThen(page.closeIfOnTop);
    }

    ConfirmDialog {
        id: discardDialog
        objectName: "discardDialog"
        property var next: null
        title: qsTr("Abandonner les modifications ?")
        message: qsTr("Ce que vous avez saisi n'est pas enregistré.")
        cancelText: qsTr("Continuer la saisie")
        confirmText: qsTr("Abandonner")
        // After the dialog has closed: `next` may remove this page.
        onConfirmed: Qt.callLater(discardDialog.next)
    }
}
