pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCharts
import Ornavel
import Ornavel.Components
import Ornavel.Trends

// "Tendances": the last 12 months at a glance. Costs per month (preventive
// and corrective stacked), breakdowns per month with the month's MTTR, the
// preventive share, and the machines that stopped the most (or, for one
// machine, its downtime per month). A bar of a machine opens its detail.
ColumnLayout {
    id: section

    property QtObject dataService
    // Empty: the whole register (dashboard); otherwise one machine (its detail).
    property string equipementId: ""
    readonly property TrendsView view: trends

    signal equipementRequested(string equipementId)

    // "Exporter en PDF": the page is made off the GUI thread while the print
    // dialog shows its progress, then its preview.
    function exportPdf() {
        trends.exportPdf();
        printDialog.open();
    }

    spacing: Theme.spacingM

    TrendsView {
        id: trends
        objectName: "trendsView"
        service: section.dataService
        equipementId: section.equipementId
    }

    PrintDialog {
        id: printDialog
        objectName: "trendsPrintDialog"
        job: trends.printJob
    }
    Connections {
        target: trends.printJob
        function onErrorTextChanged() {
            if (trends.printJob.errorText !== "")
                Messages.show(trends.printJob.errorText);
        }
    }

    // Mapping of a chart's hover to its card: the index, or -1 when it leaves.
    function hoverIndex(status: bool, index: int): int {
        return status ? index : -1;
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS

        SectionHeading {
            Layout.fillWidth: true
            text: qsTr("Tendances")
        }
        IconButton {
            objectName: "trendsExportButton"
            iconName: "picture_as_pdf"
            toolTip: qsTr("Exporter en PDF")
            enabled: !trends.printJob || !trends.printJob.busy
            onClicked: section.exportPdf()
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "trendsPeriod"
        Layout.fillWidth: true
        text: trends.periodText
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyMedium
    }

    GridLayout {
        id: grid
        Layout.fillWidth: true
        columns: width >= 900 ? 2 : 1
        columnSpacing: Theme.spacingL
        rowSpacing: Theme.spacingL

        ChartCard {
            id: costCard
            objectName: "costTrendCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: qsTr("Coûts par mois")
            figure: trends.costTotalText
            empty: !trends.hasCosts
            tips: trends.costTips

            chart: ThemedChartView {
                objectName: "costChart"
                anchors.fill: parent
                StackedBarSeries {
                    axisX: ChartCategoryAxis { categories: trends.monthLabels }
                    axisY: ChartValueAxis { scale: trends.costAxis }
                    onHovered: (status, index) => costCard.hoveredIndex = section.hoverIndex(status, index)
                    BarSet {
                        label: qsTr("Préventive")
                        values: trends.preventiveCosts
                        color: Theme.chartPreventive
                        borderColor: Theme.chartPreventive
                    }
                    BarSet {
                        label: qsTr("Corrective")
                        values: trends.correctiveCosts
                        color: Theme.chartCorrective
                        borderColor: Theme.chartCorrective
                    }
                }
            }
        }

        ChartCard {
            id: breakdownCard
            objectName: "breakdownTrendCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: qsTr("Pannes par mois et MTTR")
            figure: trends.breakdownTotalText
            empty: !trends.hasBreakdowns
            tips: trends.breakdownTips

            chart: ThemedChartView {
                id: breakdownChart
                objectName: "breakdownChart"
                anchors.fill: parent

                // The line has a point only for months with a repair.
                function fillRepairTimes() {
                    repairLine.clear();
                    const hours = trends.mttrHours;
                    for (let i = 0; i < hours.length; ++i) {
                        if (hours[i] >= 0)
                            repairLine.append(i, hours[i]);
                    }
                }
                Component.onCompleted: fillRepairTimes()
                Connections {
                    target: trends
                    function onFiguresChanged() { breakdownChart.fillRepairTimes(); }
                }

                BarSeries {
                    axisX: ChartCategoryAxis {
                        id: breakdownMonths
                        categories: trends.monthLabels
                    }
                    axisY: ChartValueAxis { scale: trends.breakdownAxis }
                    onHovered: (status, index) => breakdownCard.hoveredIndex = section.hoverIndex(status, index)
                    BarSet {
                        label: qsTr("Pannes")
                        values: trends.breakdownCounts
                        color: Theme.chartBreakdowns
                        borderColor: Theme.chartBreakdowns
                    }
                }
                LineSeries {
                    id: repairLine
                    name: qsTr("MTTR (h)")
                    axisX: breakdownMonths
                    // Its own scale, without grid lines of its own: the
                    // breakdowns' lines stay the only ones.
                    axisYRight: ChartValueAxis {
                        scale: trends.mttrAxis
                        gridVisible: false
                    }
                    color: Theme.chartRepairTime
                    width: 2
                    pointsVisible: true
                    onHovered: (point, state) => breakdownCard.hoveredIndex = section.hoverIndex(state, Math.round(point.x))
                }
            }
        }

        ChartCard {
            id: shareCard
            objectName: "shareTrendCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: trends.shareText
            figure: trends.shareDetailText
            empty: !trends.hasShare
            tips: trends.shareTips

            chart: ThemedChartView {
                objectName: "shareChart"
                anchors.fill: parent
                PieSeries {
                    holeSize: 0.55
                    size: 0.9
                    onHovered: (slice, state) => shareCard.hoveredIndex = section.hoverIndex(state, slice === preventiveSlice ? 0 : 1)
                    PieSlice {
                        id: preventiveSlice
                        label: qsTr("Préventive")
                        value: trends.preventiveTotal
                        color: Theme.chartPreventive
                        borderColor: Theme.cardColor
                    }
                    PieSlice {
                        label: qsTr("Corrective")
                        value: trends.correctiveTotal
                        color: Theme.chartCorrective
                        borderColor: Theme.cardColor
                    }
                }
            }
        }

        ChartCard {
            id: downtimeCard
            objectName: "downtimeTrendCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            title: trends.oneMachine ? qsTr("Arrêts par mois") : qsTr("Les 5 machines les plus arrêtées")
            figure: trends.oneMachine ? trends.downtimeTotalText : qsTr("Arrêt en heures ; une barre ouvre la machine.")
            emptyText: qsTr("Aucun arrêt sur les 12 derniers mois.")
            empty: !trends.hasDowntime
            tips: trends.oneMachine ? trends.downtimeTips : trends.rankingTips
            onActivated: index => {
                if (!trends.oneMachine)
                    section.equipementRequested(trends.rankingIds[index]);
            }

            chart: [
                ThemedChartView {
                    id: rankingChart
                    objectName: "rankingChart"
                    anchors.fill: parent
                    visible: !trends.oneMachine
                    legend.visible: false
                    HorizontalBarSeries {
                        id: rankingSeries
                        objectName: "rankingSeries"
                        axisY: ChartCategoryAxis { categories: trends.rankingAxisLabels }
                        axisX: ChartValueAxis { scale: trends.downtimeAxis }
                        // Bars are drawn from the bottom up: the top one is first.
                        onHovered: (status, index) => downtimeCard.hoveredIndex = section.hoverIndex(status, trends.rankingIds.length - 1 - index)
                        onClicked: index => section.equipementRequested(trends.rankingIds[trends.rankingIds.length - 1 - index])
                        BarSet {
                            label: qsTr("Arrêt (h)")
                            values: trends.rankingBarHours
                            color: Theme.chartDowntime
                            borderColor: Theme.chartDowntime
                        }
                    }
                },
                ThemedChartView {
                    objectName: "monthlyDowntimeChart"
                    anchors.fill: parent
                    visible: trends.oneMachine
                    legend.visible: false
                    BarSeries {
                        axisX: ChartCategoryAxis { categories: trends.monthLabels }
                        axisY: ChartValueAxis { scale: trends.downtimeAxis }
                        onHovered: (status, index) => downtimeCard.hoveredIndex = section.hoverIndex(status, index)
                        BarSet {
                            label: qsTr("Arrêt (h)")
                            values: trends.downtimeHours
                            color: Theme.chartDowntime
                            borderColor: Theme.chartDowntime
                        }
                    }
                }
            ]
        }
    }
}
