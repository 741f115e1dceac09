pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel

// A card around one chart: its title, a line of figures, the chart or, with nothing to draw, a short text; and the tooltip of
// the item under the pointer or, from the keyboard, of the current item
// (Left/Right or Up/Down move, Enter or Space activates).
AppCard {
    id: card

    property string title
    property string figure
    property string emptyText: qsTr("Aucune donnée sur les 12 derniers mois.")
    property bool empty: false
    // The tooltip of each item (month, machine), in the chart's order.
    property var tips: []
    // The item the keyboard is on, -1 for none.
    property int current: -1
    // The item under the pointer, -1 for none (set by the chart's hover).
    property int hoveredIndex: -1
    property real chartHeight: 220
    // The chart, filling the area under the texts: `chart: ThemedChartView { … }`.
    property alias chart: chartArea.data

    signal activated(int index)

    readonly property int tipIndex: hoveredIndex >= 0 ? hoveredIndex : activeFocus ? current : -1

    padding: Theme.spacingL
    activeFocusOnTab: !empty
    focusPolicy: empty ? Qt.NoFocus : Qt.TabFocus
    implicitHeight: column.implicitHeight + 2 * padding
    Accessible.name: title + ". " + figure

    Keys.onPressed: event => {
        const count = card.tips.length;
        if (count === 0)
            return;
        if (event.key === Qt.Key_Right || event.key === Qt.Key_Down) {
            card.current = Math.min(count - 1, card.current + 1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Up) {
            card.current = Math.max(0, card.current - 1);
            event.accepted = true;
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    || event.key === Qt.Key_Space) && card.current >= 0) {
            card.activated(card.current);
            event.accepted = true;
        }
    }
    onActiveFocusChanged: {
        if (activeFocus && current < 0 && tips.length > 0)
            current = tips.length - 1;
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Theme.spacingXs

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.title
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleMedium
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            objectName: "chartFigure"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.figure
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
            wrapMode: Text.Wrap
        }
        Item {
            objectName: "chartFrame"
            Layout.fillWidth: true
            Layout.preferredHeight: card.chartHeight
            visible: !card.empty

            Item {
                id: chartArea
                anchors.fill: parent
            }
            HoverHandler {
                id: hover
            }
        }
        Label {
            textFormat: Text.PlainText
            objectName: "chartEmptyText"
            Layout.fillWidth: true
            Layout.preferredHeight: card.chartHeight / 2
            visible: card.empty
            text: card.emptyText
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
        }
    }

    ToolTip {
        id: tip
        objectName: "chartToolTip"
        parent: chartArea
        visible: card.tipIndex >= 0 && card.tipIndex < card.tips.length && !card.empty
        x: card.hoveredIndex >= 0 ? Math.min(hover.point.position.x + Theme.spacingL, chartArea.width - width)
                             : (chartArea.width - width) / 2
        y: card.hoveredIndex >= 0 ? Math.max(0, hover.point.position.y - height - Theme.spacingS) : 0
        contentItem: Label {
            // Names come from the register: never markup.
            textFormat: Text.PlainText
            text: tip.visible ? card.tips[card.tipIndex] : ""
            color: Theme.inverseOnSurface
            font.pixelSize: Theme.fontBodySmall
        }
        background: Rectangle {
            color: Theme.inverseSurface
            radius: Theme.radiusS
        }
    }
}
