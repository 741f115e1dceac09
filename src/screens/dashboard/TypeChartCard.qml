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

    // Entries flow left to right, 12 pixels apart, and wrap onto centred
    // lines 4 pixels apart.
    LegendLayout {
        id: legendLayout
        entries: card.shares
        font.pixelSize: Theme.fontBodyMedium
        availableWidth: legend.width
        spacing: Theme.spacingM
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
                model: legendLayout.lines
                delegate: Row {
                    required property var modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: legendLayout.spacing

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
