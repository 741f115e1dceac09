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
    // The breakdown the open dialog asks about.
    property string pendingDelete

    title: qsTr("Historique des Pannes")

    function _askDelete(panneId) {
        screen.pendingDelete = panneId;
        confirmDelete.open();
    }

    initialFocus: list
    keyActions: ({ add: screen._add, export: exportButton.clicked, delete: screen._deleteCurrent })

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
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "pannes"
            service: screen.dataService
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

    EmptyState {
        objectName: "emptyState"
        visible: pannes.empty
        text: qsTr("Aucune panne trouvée. Appuyez sur + pour en signaler une.")
    }

    KeyboardListView {
        id: list
        objectName: "panneList"
        anchors.fill: parent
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
