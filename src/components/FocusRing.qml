pragma ComponentBehavior: Bound
import QtQuick
import Ornavel

// The outline round the control that has the keyboard focus, drawn just
// outside it. Place it inside the control and bind `shown` to its
// visualFocus (focus gained by the keyboard, not by a click).
//
//   FocusRing { shown: control.visualFocus; radius: height / 2 }
//
// On a control filled with the ring's colour (a filled button), a `gap`
// between the two keeps the ring from reading as a larger button.
Rectangle {
    property bool shown: false
    // The primary colour, or the foreground on a coloured surface (the top bar).
    property color ringColor: Theme.primary
    property real gap: 0

    anchors.fill: parent
    anchors.margins: -(Theme.focusRingWidth + gap)
    visible: shown
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: ringColor
    z: 10
}
