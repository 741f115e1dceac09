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
    // The intervention the open dialog asks about.
    property string pendingDelete

    title: qsTr("Liste des interventions")

    function _confirmDelete(interventionId) {
        screen.pendingDelete = interventionId;
        confirmDelete.open();
    }

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked, delete: screen._deleteCurrent })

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
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "interventions"
            service: screen.dataService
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

    EmptyState {
        objectName: "emptyState"
        visible: interventions.empty
        text: qsTr("Aucune intervention trouvée. Appuyez sur + pour en ajouter une.")
    }

    KeyboardListView {
        id: list
        objectName: "interventionList"
        anchors.fill: parent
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
