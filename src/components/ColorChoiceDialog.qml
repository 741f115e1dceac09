pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Ornavel

// A modal choice among a few colours, shown as circles in a wrapping row; the
// chosen one wears a thick ring in the primary colour. A tap (or Enter/Space
// on the focused circle) emits picked(color) and closes; Escape or a press
// outside closes with no answer.
//
//   ColorChoiceDialog {
//       id: chooser
//       title: "Choisir une couleur"
//       colors: editor.colorChoices
//       chosen: editor.color
//       onPicked: color => editor.pickColor(color)
//   }
Dialog {
    id: dialog

    property var colors: []
    property color chosen
    // Diameter of a circle.
    property int swatchSize: 40

    signal picked(color color)

    function choose(value: color) {
        dialog.close();
        dialog.picked(value);
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(360, parent ? parent.width - 2 * Theme.spacingXl : 360)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    Material.elevation: 6

    // The keyboard starts on the chosen circle; with none chosen, on the row
    // (Tab then reaches the first), so no circle looks chosen.
    onOpened: {
        const ring = swatches.itemAt(dialog.chosenIndex);
        if (ring)
            ring.forceActiveFocus(Qt.PopupFocusReason);
        else
            dialog.contentItem.forceActiveFocus(Qt.PopupFocusReason);
    }

    // The ring's place, -1 for a colour that is none of the choices.
    readonly property int chosenIndex: {
        for (let i = 0; i < dialog.colors.length; ++i) {
            if (Qt.colorEqual(dialog.colors[i], dialog.chosen))
                return i;
        }
        return -1;
    }

    Overlay.modal: DialogScrim {}

    background: DialogSurface {
        elevation: dialog.Material.elevation
    }

    header: Label {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        visible: dialog.title !== ""
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        elide: Text.ElideRight
    }

    contentItem: Flow {
        spacing: Theme.spacingM

        Repeater {
            id: swatches
            model: dialog.colors

            delegate: Item {
                id: swatch

                required property int index
                required property color modelData
                readonly property bool chosen: swatch.index === dialog.chosenIndex

                objectName: "colorChoice" + swatch.index
                width: dialog.swatchSize + 2 * Theme.spacingXs
                height: width
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: swatch.modelData.toString()
                Accessible.checked: swatch.chosen

                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                            || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        dialog.choose(swatch.modelData);
                    }
                }

                // The ring, or the keyboard's focus mark.
                Rectangle {
                    objectName: "ring"
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    visible: swatch.chosen || swatch.activeFocus
                    border.width: swatch.chosen ? Theme.spacingXs : 1
                    border.color: swatch.chosen ? Theme.primary : Theme.outline
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: dialog.swatchSize - (swatch.chosen ? Theme.spacingXs : 0)
                    height: width
                    radius: width / 2
                    color: swatch.modelData
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.choose(swatch.modelData)
                }
            }
        }
    }
}
