import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// The maintenance card (_buildMaintenanceStatus): late equipment on the left
// in red, soon-due equipment on the right in orange.
AppCard {
    id: card

    required property int lateCount
    required property int soonCount

    // The status colours of the look in use (lighter in the dark look).
    readonly property color lateColor: Theme.statusLate
    readonly property color soonColor: Theme.statusSoon

    padding: 20

    // Content as a child: the card keeps its own press handling.
    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingL

        Repeater {
            model: [
                { count: card.lateCount, label: qsTr("En retard"), color: card.lateColor, name: "late" },
                { count: card.soonCount, label: qsTr("Bientôt"), color: card.soonColor, name: "soon" }
            ]
            delegate: ColumnLayout {
                id: column
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1  // both columns share the width evenly
                spacing: Theme.spacingXs

                Label {
                    objectName: column.modelData.name + "Count"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.modelData.count
                    color: column.modelData.color
                    font.pixelSize: Theme.fontHeadlineMedium
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.modelData.label
                    color: column.modelData.color
                    font.pixelSize: Theme.fontBodyMedium
                    font.weight: Font.Medium
                }
            }
        }
    }
}
