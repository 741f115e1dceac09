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
            textFormat: Text.PlainText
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

        // A list under the field in the theme's colours (the style's own
        // opens over the field and needs shader effects for its background).
        delegate: ItemDelegate {
            id: entry
            required property var model
            required property int index
            width: ListView.view ? ListView.view.width : combo.width
            highlighted: combo.highlightedIndex === entry.index
            contentItem: Label {
                textFormat: Text.PlainText
                text: combo.textRole
                      ? (Array.isArray(combo.model) ? entry.model.modelData[combo.textRole] : entry.model[combo.textRole])
                      : entry.model.modelData
                color: entry.index === combo.currentIndex ? Theme.primary : Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: entry.highlighted || entry.hovered ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                    Theme.onSurface.b, 0.08)
                                                          : "transparent"
            }
        }

        popup: Popup {
            y: combo.height + Theme.spacingXs
            width: combo.width
            implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
            padding: 0
            topPadding: Theme.spacingS
            bottomPadding: Theme.spacingS

            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: combo.popup.visible ? combo.delegateModel : null
                currentIndex: combo.highlightedIndex
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}
            }
            background: Rectangle {
                radius: Theme.radiusS
                color: Theme.cardColor
                border.width: 1
                border.color: Theme.outlineVariant
            }
        }
    }

    Label {
        id: errorLabel
        objectName: "errorText"
        textFormat: Text.PlainText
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
