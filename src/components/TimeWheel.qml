pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// One wheel of the time picker: the numbers 0 to size - 1 as two digits,
// the chosen one in a band. A turn of the wheel emits moved(index); Up and
// Down emit stepped(+1 / -1) so the picker decides the wrapping; Enter emits
// entered(). `value` is shown, never changed here.
//
// The keyboard focus is the wheel's own item, a spin box to a screen reader
// (Qt tells it a tumbler is nothing it knows), named by the picker; the
// tumbler inside turns under the mouse.
FocusScope {
    id: wheel

    // How many numbers the wheel turns through (24 hours, 60 minutes).
    property int size
    property int value
    // The number in the band, as the tumbler turns.
    property alias currentIndex: tumbler.currentIndex

    signal moved(int index)
    signal stepped(int delta)
    signal entered()

    implicitWidth: 88
    implicitHeight: 5 * 40
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.description: wheel.value < 10 ? "0" + wheel.value : String(wheel.value)

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Up: wheel.stepped(1); break;
        case Qt.Key_Down: wheel.stepped(-1); break;
        case Qt.Key_Return:
        case Qt.Key_Enter: wheel.entered(); break;
        default: return;
        }
        event.accepted = true;
    }

    Tumbler {
        id: tumbler
        anchors.fill: parent
        model: wheel.size
        currentIndex: wheel.value
        visibleItemCount: 5
        wrap: true
        focusPolicy: Qt.NoFocus
        activeFocusOnTab: false

        onCurrentIndexChanged: {
            if (tumbler.currentIndex !== wheel.value)
                wheel.moved(tumbler.currentIndex);
        }

        background: Item {
            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 40
                radius: Theme.radiusM
                color: Theme.primaryContainer
            }
            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 40
                radius: Theme.radiusM
                color: "transparent"
                border.width: 2
                border.color: Theme.primary
                visible: wheel.activeFocus
            }
        }

        delegate: Label {
            id: number
            required property int index
            textFormat: Text.PlainText
            text: number.index < 10 ? "0" + number.index : String(number.index)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.fontHeadlineSmall
            color: number.index === wheel.value ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2 + 0.5)
        }
    }

    // A value set from outside puts the wheel back on it.
    onValueChanged: tumbler.currentIndex = wheel.value
}
