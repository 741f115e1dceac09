pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// The chart by type (_buildTypeChart): the ring chart above its legend, in a
// card 280 pixels high; or, with no equipment at all, a card with a short text.
AppCard {
    id: card

    // Maps {type, count, color} in the chart's order.
    required property var shares

    readonly property bool empty: shares.length === 0

    padding: 16
    implicitHeight: empty ? emptyText.implicitHeight + 32 : 280

    FontMetrics {
        id: legendMetrics
        font.pixelSize: Theme.fontBodyMedium
    }

    // Legend entries flow left to right, 12 pixels apart, and wrap onto
    // centred lines 4 pixels apart: split them into lines by their widths.
    function legendLines(available: real): var {
        const lines = [];
        let line = [];
        let used = 0;
        for (let i = 0; i < card.shares.length; ++i) {
            const width = 12 + 6 + legendMetrics.advanceWidth(card.shares[i].type);
            const needed = line.length === 0 ? width : used + 12 + width;
            if (line.length > 0 && needed > available) {
                lines.push(line);
                line = [];
                used = width;
            } else {
                used = needed;
            }
            line.push(card.shares[i]);
        }
        if (line.length > 0)
            lines.push(line);
        return lines;
    }

    Label {
        id: emptyText
        objectName: "chartEmptyText"
        textFormat: Text.PlainText
        anchors.fill: parent
        visible: card.empty
        text: qsTr("Aucune donnée pour le graphique.")
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyMedium
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !card.empty
        spacing: Theme.spacingL

        TypePieChart {
            objectName: "typePieChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            shares: card.shares
        }

        Column {
            id: legend
            objectName: "chartLegend"
            Layout.fillWidth: true
            spacing: Theme.spacingXs

            Repeater {
                model: card.legendLines(legend.width)
                delegate: Row {
                    required property var modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: Theme.spacingM

                    Repeater {
                        model: parent.modelData
                        delegate: LegendItem {
                            required property var modelData
                            type: modelData.type
                            swatch: modelData.color
                        }
                    }
                }
            }
        }
    }
}
