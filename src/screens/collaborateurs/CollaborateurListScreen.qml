pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Collaborateurs

// Every collaborator in the register's own order. The add button opens an
// empty form; a card opens its collaborator in the form; the bin asks before
// deleting.
ScreenPage {
    id: screen
    objectName: "collaborateurListScreen"

    // The register the list reads; null shows an empty staff.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "collaborateurs"
    // The collaborator the open dialog asks about.
    property double pendingKey: -1
    property string pendingName

    readonly property string _baseTitle: qsTr("Gestion des collaborateurs")
    title: collaborateurs.countText === "" ? _baseTitle : _baseTitle + " — " + collaborateurs.countText

    function _showDeleteConfirmation(key, nomComplet) {
        screen.pendingKey = key;
        screen.pendingName = nomComplet;
        confirmDelete.open();
    }

    function _forgetPending() {
        screen.pendingKey = -1;
        screen.pendingName = "";
    }

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked, search: search.activate, delete: screen._deleteCurrent })

    function _add() {
        screen.openRoute("collaborateurForm", {});
    }

    // Delete on the current row asks as its delete button does.
    function _deleteCurrent() {
        const row = list.currentItem;
        if (row)
            screen._showDeleteConfirmation(row.collaborateurKey, row.title);
    }

    actions: [
        ListSearch {
            id: search
            query: collaborateurs.query
            keys: KeyContract.keysText("search")
            onClosed: list.forceActiveFocus()
        },
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "collaborateurs"
            service: screen.dataService
            list: collaborateurs
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Ajouter un collaborateur")
            keys: KeyContract.keysText("add")
            onClicked: screen._add()
        }
    ]

    CollaborateurListModel {
        id: collaborateurs
        service: screen.dataService
        query: ListQueries.of(screen.queryName)
        messages: Messages
    }

    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: qsTr("Confirmation")
        message: qsTr("Voulez-vous vraiment supprimer ") + screen.pendingName + qsTr(" ?")
        onConfirmed: {
            collaborateurs.deleteCollaborateur(screen.pendingKey);
            screen._forgetPending();
        }
        onCancelled: screen._forgetPending()
        onDismissed: screen._forgetPending()
    }

    FilterBar {
        id: filters
        objectName: "filterBar"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: collaborateurs.totalCount > 0

        Repeater {
            // The roles in their stored order: technicien, préparateur, administrateur.
            model: [qsTr("Technicien"), qsTr("Préparateur"), qsTr("Administrateur")]
            delegate: FilterChip {
                required property int index
                required property string modelData
                objectName: "roleChip" + index
                text: modelData
                checked: collaborateurs.query.filters.role === index
                onClicked: collaborateurs.query.setFilter("role", checked ? null : index)
            }
        }
    }

    EmptyState {
        objectName: "emptyState"
        visible: collaborateurs.empty
        text: collaborateurs.totalCount > 0
              ? qsTr("Aucun collaborateur ne correspond à la recherche ou aux filtres.")
              : qsTr("Aucun collaborateur trouvé.\nAppuyez sur le bouton '+' en haut pour en ajouter un.")
    }

    KeyboardListView {
        id: list
        objectName: "collaborateurList"
        Accessible.name: screen.title
        anchors.top: filters.visible ? filters.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        visible: !collaborateurs.empty
        model: collaborateurs
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row

            required property int index
            required property double collaborateurKey
            required property string badgeText
            required property string title
            required property string subtitle

            width: ListView.view.width
            height: card.implicitHeight + 2 * Theme.spacingXs

            ListCard {
                id: card
                objectName: "collaborateurCard"
                x: Theme.spacingS
                y: Theme.spacingXs
                width: row.width - 2 * Theme.spacingS
                focus: row.ListView.isCurrentItem
                badgeText: row.badgeText
                badgeColor: Theme.primary
                badgeContentColor: Theme.onPrimary
                title: row.title
                subtitle: row.subtitle
                subtitleLines: 1
                onClicked: screen.openRoute("collaborateurForm",
                                            { collaborateurKey: row.collaborateurKey })

                trailing: IconButton {
                    objectName: "deleteButton"
                    iconName: "delete_outline"
                    iconColor: Theme.destructive
                    toolTip: qsTr("Supprimer le collaborateur")
                    onClicked: screen._showDeleteConfirmation(row.collaborateurKey, row.title)
                }
            }
        }
    }
}
