pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Pannes

// Every breakdown, newest first. The add button opens an empty form; a card
// opens its breakdown in the form; the bin asks before deleting.
ScreenPage {
    id: screen
    objectName: "panneListScreen"

    // The register the list reads; null shows an empty history.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "pannes"
    // The breakdown the open dialog asks about.
    property string pendingDelete

    readonly property string _baseTitle: qsTr("Historique des Pannes")
    title: pannes.countText === "" ? _baseTitle : _baseTitle + " — " + pannes.countText

    function _askDelete(panneId) {
        screen.pendingDelete = panneId;
        confirmDelete.open();
    }

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked, search: search.activate, delete: screen._deleteCurrent })

    function _add() {
        screen.openRoute("panneForm", {});
    }

    // Delete on the current row asks as its delete button does.
    function _deleteCurrent() {
        const row = list.currentItem;
        if (row)
            screen._askDelete(row.panneId);
    }

    actions: [
        ListSearch {
            id: search
            query: pannes.query
            keys: KeyContract.keysText("search")
            onClosed: list.forceActiveFocus()
        },
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "pannes"
            service: screen.dataService
            list: pannes
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Signaler une panne")
            keys: KeyContract.keysText("add")
            onClicked: screen._add()
        }
    ]

    PanneListModel {
        id: pannes
        service: screen.dataService
        query: ListQueries.of(screen.queryName)
        messages: Messages
    }

    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: qsTr("Confirmer la suppression")
        message: qsTr("Voulez-vous vraiment supprimer cette panne ?")
        onConfirmed: {
            pannes.deletePanne(screen.pendingDelete);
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
        visible: pannes.totalCount > 0

        FilterChip {
            objectName: "openChip"
            text: qsTr("En cours")
            checked: pannes.query.filters.state === "enCours"
            onClicked: pannes.query.setFilter("state", checked ? "" : "enCours")
        }
        FilterChip {
            objectName: "repairedChip"
            text: qsTr("Réparées")
            checked: pannes.query.filters.state === "reparees"
            onClicked: pannes.query.setFilter("state", checked ? "" : "reparees")
        }
        EquipementFilterChip {
            list: pannes
        }
    }

    EmptyState {
        objectName: "emptyState"
        visible: pannes.empty
        text: pannes.totalCount > 0 ? qsTr("Aucune panne ne correspond à la recherche ou aux filtres.")
                    : qsTr("Aucune panne trouvée. Appuyez sur + pour en signaler une.")
    }

    KeyboardListView {
        id: list
        objectName: "panneList"
        Accessible.name: screen.title
        anchors.top: filters.visible ? filters.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: !pannes.empty
        model: pannes
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property string panneId
            required property string cause
            required property string subtitle
            required property bool repaired
            required property string statusText

            readonly property color statusColor: row.repaired ? Theme.statusOk : Theme.statusLate

            width: ListView.view.width
            height: card.implicitHeight + 2 * Theme.spacingS

            ListCard {
                id: card
                objectName: "panneCard"
                x: Theme.spacingL
                y: Theme.spacingS
                width: row.width - 2 * Theme.spacingL
                focus: row.ListView.isCurrentItem
                // The state icon alone, in its colour, without a disc.
                badgeColor: "transparent"
                badgeContentColor: row.statusColor
                badgeIcon: row.repaired ? "check_circle" : "error"
                badgeIconSize: 30
                title: row.cause
                subtitle: row.subtitle
                subtitleLines: 2
                onClicked: screen.openRoute("panneForm", { panneId: row.panneId })

                trailing: Row {
                    spacing: Theme.spacingS

                    Label {
                        objectName: "statusText"
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.statusText
                        color: row.statusColor
                        font.pixelSize: Theme.fontBodyMedium
                        font.weight: Font.Bold
                    }
                    IconButton {
                        objectName: "deleteButton"
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "delete_outline"
                        iconColor: Theme.muted
                        toolTip: qsTr("Supprimer la panne")
                        onClicked: screen._askDelete(row.panneId)
                    }
                }
            }
        }
    }
}
