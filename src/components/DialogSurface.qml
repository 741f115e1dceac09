pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Ornavel

// The surface every dialog of the application is drawn on: rounded, in the
// card colour, raised by `elevation`. Used as a dialog's background.
//
//   Dialog {
//       Overlay.modal: DialogScrim {}
//       background: DialogSurface { elevation: 6 }
//   }
Rectangle {
    id: surface

    property int elevation: 6

    radius: Theme.radiusXl
    color: Theme.cardColor
    // The software renderer has no shader effects: flat, but drawn.
    layer.enabled: elevation > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: ElevationEffect { elevation: surface.elevation }
}
