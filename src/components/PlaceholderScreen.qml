import QtQuick
import QtQuick.Controls
import Ornavel

// A screen with its title and nothing else yet: where a screen is planned but
// not built, navigation still leads somewhere.
Page {
    id: screen

    background: Rectangle { color: Theme.background }
    header: TopBar { title: screen.title }
}
