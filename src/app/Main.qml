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
