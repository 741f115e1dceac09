pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// The outlined look shared by OutlinedTextField and OutlinedComboBox: a
// rounded outline, a leading icon, and a label that sits in the field while
// it is empty and unfocused and floats on the outline otherwise. The input
// itself lies over it, from contentX.
Item {
    id: frame

    property string label
    property string leadingIcon
    property bool focused: false
    property bool filled: false
    property bool error: false
    // Behind the floating label, to cut the outline: the colour the field
    // lies on.
    property color surfaceColor: Theme.background

    readonly property bool floated: focused || filled
    readonly property real contentX: leadingIcon !== "" ? Theme.spacingM + 24 + Theme.spacingL : Theme.spacingL
    readonly property color accent: error ? Theme.error : focused ? Theme.primary : Theme.onSurfaceVariant

    implicitWidth: 280
    implicitHeight: 56

    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: Theme.radiusS
        color: "transparent"
        border.width: frame.focused || frame.error ? 2 : 1
        border.color: frame.error ? Theme.error : frame.focused ? Theme.primary : Theme.outline
    }

    AppIcon {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        visible: frame.leadingIcon !== ""
        name: frame.leadingIcon
        color: frame.error ? Theme.error : Theme.onSurfaceVariant
    }

    Label {
        objectName: "floatingLabel"
        textFormat: Text.PlainText
        x: frame.floated ? Theme.spacingM - leftPadding : frame.contentX - leftPadding
        y: frame.floated ? -height / 2 : (frame.height - height) / 2
        width: Math.min(implicitWidth, frame.width - x - Theme.spacingM)
        leftPadding: Theme.spacingXs
        rightPadding: Theme.spacingXs
        text: frame.label
        elide: Text.ElideRight
        color: frame.accent
        font.pixelSize: frame.floated ? Theme.fontBodySmall : Theme.fontBodyLarge
        background: Rectangle {
            color: frame.surfaceColor
            visible: frame.floated
        }
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
