pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ornavel
import Ornavel.Components

// The application's one window: a stack of screens in the current look. The
// Material style takes its colours from Theme, which follows the theme
// controller and animates every change.
ApplicationWindow {
    id: window

    required property url firstScreen

    title: "ornavel"
    width: 1280
    height: 800
    minimumWidth: 640
    minimumHeight: 480
    visible: false
    color: Theme.background
    // Material 3 writes button and tab texts as typed, not in capitals.
    font.capitalization: Font.MixedCase

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface

    StackView {
        id: stack
        objectName: "screenStack"
        anchors.fill: parent
        // As text: StackView takes a URL given as a string.
        initialItem: window.firstScreen.toString()
    }

    // The transient messages of every screen, at the bottom of the window.
    MessageHost {}

    // The key contract's window shortcuts. An open dialog blocks them (it
    // answers Escape itself); each one is on only while someone answers it.
    Repeater {
        model: KeyContract.windowActions
        delegate: Item {
            id: key
            required property var modelData
            Shortcut {
                objectName: "shortcut-" + key.modelData.action
                sequences: key.modelData.sequences
                autoRepeat: false
                enabled: window.keyHandler(key.modelData.action) !== null
                onActivated: window.keyHandler(key.modelData.action)()
            }
        }
    }

    // The function that answers a key of the contract now, or null: the area
    // keys and F1 go to the dashboard at the bottom of the stack, back to the
    // screen on top when it is not that one, the others to the screen on
    // top's keyActions.
    function keyHandler(action) {
        const top = stack.currentItem;
        const home = stack.depth > 0 ? stack.get(0) : null;
        if (!top || !home || typeof home.openArea !== "function")
            return null;  // still starting
        const route = KeyContract.routeOf(action);
        if (route !== "")
            return () => window.openArea(route);
        if (action === "back")
            return stack.depth > 1 ? () => top.goBack() : null;
        const actions = action === "about" ? home.keyActions : top.keyActions;
        return actions && typeof actions[action] === "function" ? actions[action] : null;
    }

    // An area opened as if its dashboard card were tapped: the screens over
    // the dashboard are left (a form with changes asks first).
    function openArea(route) {
        const top = stack.currentItem;
        const home = stack.get(0);
        top.leaveThen(() => {
            if (stack.depth > 1)
                stack.pop(home, StackView.Immediate);
            home.openArea(route);
        });
    }

    // Replaces the whole stack with one screen, without transition; returns
    // the screen. Used to visit the screens one by one (screenshots, tests).
    function showOnly(url, properties) {
        stack.clear(StackView.Immediate);
        return stack.push(url.toString(), properties, StackView.Immediate);
    }

    // Pushes a screen over the current one, without transition.
    function pushScreen(url, properties) {
        return stack.push(url.toString(), properties, StackView.Immediate);
    }
}
