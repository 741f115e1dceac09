import QtQuick
import Ornavel

// The shade over the page behind a modal dialog, in the theme's scrim colour.
Rectangle {
    color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
}
