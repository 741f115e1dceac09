pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// "À venir": the late maintenances and those due within 30 days, the
// earliest first, each with a way to record the work and one to plan it.
// Longer lists scroll inside the card.
AppCard {
    id: card

    required property QtObject dataService

    // The intervention form, for this equipment, "Préventive", today.
    signal recordRequested(string equipementId)
    // The reservation form, with this subject.
    signal planRequested(string subject)

    readonly property int count: upcoming.count
    readonly property int visibleRows: 6

    padding: Theme.spacingL

    UpcomingMaintenanceModel {
        id: upcoming
        service: card.dataService
        messages: Messages
    }

    MaintenancePlanPrinter {
        id: plan
        objectName: "planPrinter"
        service: card.dataService
        messages: Messages
    }

    PrintDialog {
        id: printDialog
        objectName: "planPrintDialog"
        job: plan.printJob
    }
    Connections {
        target: plan.printJob
        function onReadyChanged() {
            if (plan.printJob.ready)
                printDialog.open();
        }
        function onErrorTextChanged() {
            if (plan.printJob.errorText !== "")
                Messages.show(plan.printJob.errorText);
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingM

        // The month's plan, on paper, for the technicians to sign.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM
            OutlinedComboBox {
                id: monthChoice
                objectName: "planMonth"
                Layout.fillWidth: true
                label: qsTr("Mois du plan")
                leadingIcon: "event_note"
                model: plan.monthChoices
            }
            AppButton {
                objectName: "planPrintButton"
                kind: "outlined"
                iconName: "print"
                text: qsTr("Plan de maintenance")
                enabled: !(plan.printJob && plan.printJob.busy)
                onClicked: plan.print(monthChoice.currentIndex)
            }
        }

        Label {
            objectName: "upcomingEmpty"
            visible: upcoming.empty
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: qsTr("Aucune maintenance à venir dans les 30 jours.")
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
            wrapMode: Text.Wrap
        }

        ListView {
            id: list
            objectName: "upcomingList"
            visible: !upcoming.empty
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(count, card.visibleRows) * rowHeight
            readonly property real rowHeight: 56
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: upcoming
            ScrollBar.vertical: ScrollBar {}

            delegate: RowLayout {
                id: row
                required property string equipementId
                required property string nom
                required property string dateText
                required property int status
                required property string statusText
                required property string planSubject
                required property int index
                objectName: "upcomingRow" + index
                width: list.width
                height: list.rowHeight
                spacing: Theme.spacingM

                Label {
                    textFormat: Text.PlainText
                    text: row.dateText
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontBodyMedium
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: row.nom
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontBodyLarge
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    text: row.statusText
                    color: Theme.statusColors[row.status]
                    font.pixelSize: Theme.fontBodyMedium
                    font.bold: true
                }
                AppButton {
                    objectName: "recordButton"
                    kind: "tonal"
                    iconName: "build"
                    text: qsTr("Enregistrer")
                    onClicked: card.recordRequested(row.equipementId)
                }
                AppButton {
                    objectName: "planButton"
                    kind: "text"
                    iconName: "event"
                    text: qsTr("Planifier")
                    onClicked: card.planRequested(row.planSubject)
                }
            }
        }
    }
}
