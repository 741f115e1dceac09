pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A drop-down selector with the outlined look of OutlinedTextField: label on
// the outline, optional leading icon, errorText under it. activated(index)
// when the user picks an entry.
//
//   OutlinedComboBox {
//       label: "Équipement"; leadingIcon: "precision_manufacturing"
//       model: equipements; textRole: "nom"; valueRole: "id"
//   }
FocusScope {
    id: field

    property string label
    property string leadingIcon
    property alias model: combo.model
    property alias textRole: combo.textRole
    property alias valueRole: combo.valueRole
    property alias currentIndex: combo.currentIndex
    readonly property alias currentValue: combo.currentValue
    readonly property alias currentText: combo.currentText
    property string errorText
    property alias surfaceColor: frame.surfaceColor
    property alias combo: combo

    signal activated(int index)

    implicitWidth: 280
    implicitHeight: frame.implicitHeight + (errorLabel.visible ? errorLabel.implicitHeight : 0)

    FieldFrame {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        label: field.label
        leadingIcon: field.leadingIcon
        focused: combo.activeFocus || combo.popup.visible
        filled: combo.displayText !== ""
        error: field.errorText !== ""
    }

    ComboBox {
        id: combo
        objectName: "combo"
        focus: true
        anchors.fill: frame
        leftPadding: frame.contentX
        rightPadding: Theme.spacingL + 24
        topPadding: 0
        bottomPadding: 0
        topInset: 0
        bottomInset: 0
        Accessible.name: field.label
        Accessible.description: field.errorText

        background: Item {}
        contentItem: Label {
            text: combo.displayText
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyLarge
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: AppIcon {
            x: combo.width - width - Theme.spacingM
            y: (combo.height - height) / 2
            name: combo.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
            color: Theme.onSurfaceVariant
        }
        onActivated: index => field.activated(index)
    }

    Label {
        id: errorLabel
        objectName: "errorText"
        anchors.top: frame.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: field.errorText !== ""
        topPadding: Theme.spacingXs
        leftPadding: Theme.spacingL
        rightPadding: Theme.spacingL
        text: field.errorText
        color: Theme.error
        font.pixelSize: Theme.fontBodySmall
        wrapMode: Text.Wrap
    }
}
