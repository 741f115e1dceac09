pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components

// Colours to choose from, as filled circles in a wrapping row; the chosen one
// carries a check mark. A click, Enter or Space on a circle emits
// chosen(index); Left and Right move between circles. Each circle's tooltip
// and accessible name is its name in `names`.
//
//   ColorSwatchRow { colors: form.palette; names: form.paletteNames
//                    currentIndex: form.colorIndex; onChosen: index => form.chooseColor(index) }
Flow {
    id: row

    property var colors: []
    property var names: []
    // -1: none of them is chosen.
    property int currentIndex: -1
    property int swatchSize: 40

    signal chosen(int index)

    // The first circle, for KeyNavigation from the field before.
    readonly property Item firstSwatch: swatches.count > 0 ? swatches.itemAt(0) : null

    spacing: Theme.spacingM

    Repeater {
        id: swatches
        model: row.colors

        delegate: AbstractButton {
            id: swatch
            required property var modelData
            required property int index
            readonly property bool current: swatch.index === row.currentIndex

            objectName: "swatch" + swatch.index
            width: row.swatchSize
            height: row.swatchSize
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.names[swatch.index] ?? ""
            Accessible.role: Accessible.RadioButton
            Accessible.checked: swatch.current
            ToolTip.text: row.names[swatch.index] ?? ""
            ToolTip.visible: (swatch.hovered || swatch.visualFocus) && ToolTip.text !== ""
            ToolTip.delay: 600
            onClicked: row.chosen(swatch.index)
            Keys.onReturnPressed: row.chosen(swatch.index)
            Keys.onEnterPressed: row.chosen(swatch.index)
            Keys.onLeftPressed: swatches.itemAt(Math.max(0, swatch.index - 1)).forceActiveFocus()
            Keys.onRightPressed: swatches.itemAt(Math.min(swatches.count - 1, swatch.index + 1)).forceActiveFocus()

            contentItem: Item {}
            background: Item {
                // The focus ring, outside the circle.
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width + 6
                    height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.onSurface
                    visible: swatch.visualFocus
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: swatch.modelData
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.onStatus
                    opacity: swatch.down ? 0.2 : swatch.hovered ? 0.1 : 0
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: swatch.current
                    name: "check"
                    color: Theme.onStatus
                    size: row.swatchSize * 0.6
                }
            }
        }
    }
}
