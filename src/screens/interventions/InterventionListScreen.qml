pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Interventions

// Every intervention, latest start first. The add button opens an empty
// form; a card (tapped, or Enter on the current row) opens it to be edited;
// the bin asks before deleting.
ScreenPage {
    id: screen
    objectName: "interventionListScreen"

    // The register the list reads; null shows an empty list.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "interventions"
    // The intervention the open dialog asks about.
    property string pendingDelete

    readonly property string _baseTitle: qsTr("Liste des interventions")
    title: interventions.countText === "" ? _baseTitle : _baseTitle + " — " + interventions.countText

    function _confirmDelete(interventionId) {
        screen.pendingDelete = interventionId;
        confirmDelete.open();
    }

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked, search: search.activate, delete: screen._deleteCurrent })

    function _add() {
        screen.openRoute("interventionForm", {});
    }

    // Delete on the current row asks as its delete button does.
    function _deleteCurrent() {
        const row = list.currentItem;
        if (row)
            screen._confirmDelete(row.interventionId);
    }

    actions: [
        ListSearch {
            id: search
            query: interventions.query
            keys: KeyContract.keysText("search")
            onClosed: list.forceActiveFocus()
        },
        SortMenuButton {
            objectName: "sortButton"
            current: interventions.query.sort
            choices: [
                { value: "", text: qsTr("Début") },
                { value: "cost", text: qsTr("Coût") },
                { value: "duration", text: qsTr("Durée") }
            ]
            onChosen: (value) => interventions.query.sort = value
        },
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "interventions"
            service: screen.dataService
            list: interventions
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Ajouter une intervention")
            keys: KeyContract.keysText("add")
            onClicked: screen._add()
        }
    ]

    InterventionListModel {
        id: interventions
        service: screen.dataService
        query: ListQueries.of(screen.queryName)
        messages: Messages
    }

    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: qsTr("Confirmer la suppression")
        message: qsTr("Voulez-vous vraiment supprimer cette intervention ?")
        onConfirmed: {
            interventions.deleteIntervention(screen.pendingDelete);
            screen.pendingDelete = "";
        }
        onCancelled: screen.pendingDelete = ""
        onDismissed: screen.pendingDelete = ""
    }

    FilterBar {
        id: filters
        objectName: "filterBar"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: interventions.totalCount > 0

        Repeater {
            model: [qsTr("Préventive"), qsTr("Corrective")]
            delegate: FilterChip {
                required property string modelData
                objectName: "kindChip_" + modelData
                text: modelData
                checked: interventions.query.filters.kind === modelData
                onClicked: interventions.query.setFilter("kind", checked ? "" : modelData)
            }
        }
        FilterChip {
            objectName: "urgentChip"
            text: qsTr("Urgentes")
            checked: interventions.query.filters.urgent === true
            onClicked: interventions.query.setFilter("urgent", checked ? null : true)
        }
        Repeater {
            model: [{ value: "30j", text: qsTr("30 jours") }, { value: "12m", text: qsTr("12 mois") },
                    { value: "", text: qsTr("Tout") }]
            delegate: FilterChip {
                required property var modelData
                objectName: "periodChip_" + (modelData.value === "" ? "all" : modelData.value)
                text: modelData.text
                checked: (interventions.query.filters.period ?? "") === modelData.value
                onClicked: interventions.query.setFilter("period", modelData.value)
            }
        }
        EquipementFilterChip {
            list: interventions
        }
    }

    EmptyState {
        objectName: "emptyState"
        visible: interventions.empty
        text: interventions.totalCount > 0 ? qsTr("Aucune intervention ne correspond à la recherche ou aux filtres.")
                           : qsTr("Aucune intervention trouvée. Appuyez sur + pour en ajouter une.")
    }

    KeyboardListView {
        id: list
        objectName: "interventionList"
        Accessible.name: screen.title
        anchors.top: filters.visible ? filters.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: !interventions.empty
        model: interventions
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string interventionId
            required property string title
            required property string subtitle
            required property bool urgent

            width: ListView.view.width
            height: card.implicitHeight + 2 * Theme.spacingS

            ListCard {
                id: card
                objectName: "interventionCard"
                x: Theme.spacingL
                y: Theme.spacingS
                width: row.width - 2 * Theme.spacingL
                focus: row.ListView.isCurrentItem
                // The kind icon alone, in its colour, without a disc.
                badgeColor: "transparent"
                badgeContentColor: row.urgent ? Theme.urgent : Theme.muted
                badgeIcon: row.urgent ? "flash_on" : "build"
                badgeIconSize: 30
                title: row.title
                subtitle: row.subtitle
                subtitleLines: 2
                onClicked: screen.openRoute("interventionForm", { interventionId: row.interventionId })

                trailing: IconButton {
                    objectName: "deleteButton"
                    iconName: "delete_outline"
                    iconColor: Theme.muted
                    toolTip: qsTr("Supprimer l'intervention")
                    onClicked: screen._confirmDelete(row.interventionId)
                }
            }
        }
    }
}
