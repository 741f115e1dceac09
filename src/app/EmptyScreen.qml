import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components

// The first screen while the application has no splash screen, and the base
// of screenshot runs.
Page {
    objectName: "emptyScreen"
    background: Rectangle { color: Theme.background }
}
