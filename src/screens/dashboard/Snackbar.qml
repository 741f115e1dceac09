import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// A transient message at the bottom of the window, shown for 4 seconds.
Popup {
    id: bar

    property string text

    function show(message: string) {
        bar.text = message;
        bar.open();
        hideTimer.restart();
    }

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height - 24 : 0
    width: parent ? Math.min(560, parent.width - 32) : 344
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0

    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
    contentItem: Label {
        objectName: "snackbarText"
        text: bar.text
        color: Theme.inverseOnSurface
        font.pixelSize: 14
        wrapMode: Text.Wrap
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.close()
    }
}
