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
    // Where the search, filters and order are kept for the application's life;
    // the late equipment opened from the dashboard keep theirs apart.
    property string queryName: _statusFilter === 2 ? "equipementsEnRetard" : "equipements"
    // Only the equipment in this maintenance state (2: late); -1 or anything
    // but a number: all.
    property var statusFilter: -1
    readonly property int _statusFilter: typeof statusFilter === "number" ? statusFilter : -1

    readonly property string _baseTitle: _statusFilter === 2 ? qsTr("Équipements en retard")
                                                             : qsTr("Liste des Équipements")
    title: equipements.countText === "" ? _baseTitle : _baseTitle + " — " + equipements.countText

    actions: [
        ListSearch {
            id: search
            query: equipements.query
            keys: KeyContract.keysText("search")
            onClosed: list.forceActiveFocus()
        },
        SortMenuButton {
            objectName: "sortButton"
            current: equipements.query.sort
            choices: [
                { value: "", text: qsTr("État") },
                { value: "name", text: qsTr("Nom") },
                { value: "next", text: qsTr("Prochaine maintenance") },
                { value: "commissioning", text: qsTr("Mise en service") }
            ]
            onChosen: (value) => equipements.query.sort = value
        },
        CsvExportButton {
            id: exportButton
            registerName: "equipements"
            service: screen.dataService
            list: equipements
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
    keyActions: ({ add: screen._add, export: exportButton.clicked, search: search.activate })

    function _add() {
        screen.openRoute("equipementForm", {});
    }

    EquipementListModel {
        id: equipements
        service: screen.dataService
        // The late equipment opened from the dashboard keep a search of their own.
        query: ListQueries.of(screen.queryName)
        statusFilter: screen._statusFilter
    }

    // The maintenance states move with the date: sort again on each return.
    StackView.onActivated: equipements.rebuild()

    FilterBar {
        id: filters
        objectName: "filterBar"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: equipements.totalCount > 0

        Repeater {
            model: screen._statusFilter >= 0 ? [] : [qsTr("À jour"), qsTr("Bientôt requise"), qsTr("En retard")]
            delegate: FilterChip {
                required property int index
                required property string modelData
                objectName: "stateChip" + index
                text: modelData
                checked: equipements.query.filters.state === index
                onClicked: equipements.query.setFilter("state", checked ? null : index)
            }
        }
        ChoiceChip {
            objectName: "typeChip"
            visible: equipements.types.length > 0
            label: qsTr("Type")
            choices: equipements.types
            current: equipements.query.filters.type ?? ""
            onChosen: (value) => equipements.query.setFilter("type", value)
        }
    }

    EmptyState {
        objectName: "emptyState"
        visible: equipements.empty
        text: equipements.totalCount > 0 ? qsTr("Aucun équipement ne correspond à la recherche ou aux filtres.")
                                         : qsTr("Aucun équipement. Appuyez sur + pour en ajouter un.")
    }

    KeyboardListView {
        id: list
        objectName: "equipementList"
        Accessible.name: screen.title
        anchors.top: filters.visible ? filters.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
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
