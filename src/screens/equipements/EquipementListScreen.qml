pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Equipements

// The equipment register: one card per record, up to date first, then soon,
// then late. The add button opens the form; a card opens the detail.
ScreenPage {
    id: screen
    objectName: "equipementListScreen"

    // The register the list reads; null shows an empty register.
    property QtObject dataService: VessaService
    // Only the equipment in this maintenance state (2: late); -1 or anything
    // but a number: all.
    property var statusFilter: -1
    readonly property int _statusFilter: typeof statusFilter === "number" ? statusFilter : -1

    title: _statusFilter === 2 ? qsTr("Équipements en retard") : qsTr("Liste des Équipements")

    actions: [
        CsvExportButton {
            id: exportButton
            registerName: "equipements"
            service: screen.dataService
            keys: KeyContract.keysText("export")
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Ajouter un équipement")
            keys: KeyContract.keysText("add")
            onClicked: screen._add()
        }
    ]

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked })

    function _add() {
        screen.openRoute("equipementForm", {});
    }

    EquipementListModel {
        id: equipements
        service: screen.dataService
        statusFilter: screen._statusFilter
    }

    // The maintenance states move with the date: sort again on each return.
    StackView.onActivated: equipements.rebuild()

    EmptyState {
        objectName: "emptyState"
        visible: equipements.empty
        text: qsTr("Aucun équipement. Appuyez sur + pour en ajouter un.")
    }

    KeyboardListView {
        id: list
        objectName: "equipementList"
        anchors.fill: parent
        visible: !equipements.empty
        model: equipements
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string equipementId
            required property string nom
            required property int status
            required property string statusIcon
            required property string subtitle

            width: ListView.view.width
            height: card.implicitHeight + 2 * Theme.spacingS

            ListCard {
                id: card
                objectName: "equipementCard"
                x: Theme.spacingL
                y: Theme.spacingS
                width: row.width - 2 * Theme.spacingL
                focus: row.ListView.isCurrentItem
                badgeColor: Theme.statusColors[row.status]
                badgeContentColor: Theme.onStatusColors[row.status]
                badgeIcon: row.statusIcon
                title: row.nom
                subtitle: row.subtitle
                subtitleLines: 2
                onClicked: screen.openRoute("equipementDetail", { equipementId: row.equipementId })
            }
        }
    }
}
