pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Equipements

// Under the information card: how reliable the equipment has been over the
// chosen period (breakdowns, MTTR, MTBF, availability), and one line that
// says how each figure is computed. The figures come from ReliabilityFigures.
AppCard {
    id: card

    required property ReliabilityFigures figures

    padding: Theme.spacingL
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Fiabilité")

    ColumnLayout {
        width: card.availableWidth
        spacing: Theme.spacingS

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingL

            AppIcon {
                Layout.preferredWidth: 40
                name: "insights"
                size: 30
                color: Theme.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "reliabilityTitle"
                    textFormat: Text.PlainText
                    text: qsTr("Fiabilité")
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontTitleLarge
                    Accessible.role: Accessible.Heading
                }
                Label {
                    objectName: "reliabilityPeriod"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.figures.periodText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: Theme.fontBodyMedium
                    elide: Text.ElideRight
                }
            }

            // One button per period; the chosen one is filled. Tab reaches
            // each, Enter or Space picks it.
            Row {
                objectName: "periodSelector"
                Layout.alignment: Qt.AlignVCenter
                spacing: Theme.spacingXs

                Repeater {
                    model: card.figures.periodChoices
                    delegate: AppButton {
                        id: choice
                        required property string modelData
                        required property int index
                        objectName: "period" + choice.index
                        readonly property bool chosen: card.figures.period === choice.index
                        kind: choice.chosen ? "tonal" : "outlined"
                        iconName: choice.chosen ? "check" : ""
                        leftPadding: Theme.spacingL
                        rightPadding: Theme.spacingL
                        text: choice.modelData
                        Accessible.name: qsTr("Période : ") + choice.modelData
                        Accessible.checkable: true
                        Accessible.checked: choice.chosen
                        onClicked: card.figures.period = choice.index
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            Layout.bottomMargin: Theme.spacingS
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        // Four figures side by side, two by two when the card is narrow.
        GridLayout {
            id: grid
            Layout.fillWidth: true
            columns: card.availableWidth >= 560 ? 4 : 2
            columnSpacing: Theme.spacingL
            rowSpacing: Theme.spacingM

            Repeater {
                model: [
                    { name: "pannesFigure", caption: qsTr("Pannes"), value: card.figures.pannesText },
                    { name: "mttrFigure", caption: qsTr("MTTR"), value: card.figures.mttrText },
                    { name: "mtbfFigure", caption: qsTr("MTBF"), value: card.figures.mtbfText },
                    { name: "availabilityFigure", caption: qsTr("Disponibilité"), value: card.figures.availabilityText }
                ]
                delegate: ColumnLayout {
                    id: figure
                    required property var modelData
                    objectName: figure.modelData.name
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Accessible.role: Accessible.StaticText
                    Accessible.name: figure.modelData.caption + " " + figure.modelData.value

                    // Filling labels let the column, and so the grid's cell, widen.
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: figure.modelData.caption
                        color: Theme.onSurfaceVariant
                        font.pixelSize: Theme.fontBodyMedium
                    }
                    Label {
                        objectName: "figureValue"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: figure.modelData.value
                        color: Theme.onSurface
                        font.pixelSize: Theme.fontHeadlineSmall
                    }
                }
            }
        }

        Label {
            objectName: "reliabilityDefinitions"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            text: card.figures.definitionsText
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodySmall
            wrapMode: Text.Wrap
        }
    }
}
