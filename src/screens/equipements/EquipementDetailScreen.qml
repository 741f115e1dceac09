pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Equipements

// One piece of equipment: its information card, then the histories of its
// interventions and breakdowns, all in one scrolling view. From the top bar
// the user reports a breakdown of it, adds an intervention on it, edits it or
// deletes it with its history; a history row opens its record's form.
ScreenPage {
    id: screen
    objectName: "equipementDetailScreen"

    property string equipementId
    property QtObject dataService: VessaService

    title: detail.found ? detail.nom : ""

    function _edit() {
        screen.openRoute("equipementForm", { equipementId: screen.equipementId });
    }

    function _confirmDelete() {
        detail.noteDeletionAsked();
        confirmDialog.open();
    }

    function _reportPanne() {
        screen.openRoute("panneForm", { equipementId: screen.equipementId });
    }

    function _addIntervention() {
        screen.openRoute("interventionForm", { equipementId: screen.equipementId });
    }

    function _openRecord(rowKind, recordId) {
        if (rowKind === "panne")
            screen.openRoute("panneForm", { panneId: recordId });
        else if (rowKind === "intervention")
            screen.openRoute("interventionForm", { interventionId: recordId });
    }

    // The reliability card over the whole history: for pictures.
    function _showWholeHistory() {
        reliability.period = 2;
    }

    initialFocus: page
    keyActions: detail.found ? ({ delete: screen._confirmDelete }) : ({})

    actions: [
        IconButton {
            objectName: "reportPanneButton"
            visible: detail.found
            iconName: "report_problem"
            toolTip: qsTr("Signaler une panne")
            onClicked: screen._reportPanne()
        },
        IconButton {
            objectName: "addInterventionButton"
            visible: detail.found
            iconName: "post_add"
            toolTip: qsTr("Ajouter une intervention")
            onClicked: screen._addIntervention()
        },
        IconButton {
            objectName: "editButton"
            visible: detail.found
            iconName: "edit"
            toolTip: qsTr("Modifier l'équipement")
            onClicked: screen._edit()
        },
        IconButton {
            objectName: "deleteButton"
            visible: detail.found
            iconName: "delete_forever"
            iconColor: Theme.destructive
            toolTip: qsTr("Supprimer l'équipement")
            keys: KeyContract.keysText("delete")
            onClicked: screen._confirmDelete()
        }
    ]

    EquipementDetail {
        id: detail
        service: screen.dataService
        equipementId: screen.equipementId
        messages: Messages
    }

    ReliabilityFigures {
        id: reliability
        service: screen.dataService
        equipementId: screen.equipementId
    }

    // The state and next date move with the date: read again on each return.
    // So do the figures of a breakdown still in progress.
    StackView.onActivated: {
        detail.refresh();
        reliability.refresh();
    }

    ConfirmDialog {
        id: confirmDialog
        objectName: "confirmDialog"
        title: qsTr("Confirmer la suppression")
        message: detail.deleteMessage
        onConfirmed: {
            if (detail.deleteEquipement())
                screen.closeIfOnTop();
            else
                screen._confirmDelete();  // changed on another workstation: asked again
        }
    }

    EmptyState {
        objectName: "notFoundText"
        visible: !detail.found
        text: qsTr("Équipement non trouvé ou supprimé.")
    }

    // The card and both histories scroll as one list, so that a long history
    // creates rows only for what is on screen.
    readonly property Component trendsFooter: Qt.createComponent("DetailTrendsFooter.qml")

    ListView {
        id: page
        objectName: "detailPage"
        anchors.fill: parent
        visible: detail.found
        model: detail.historyRows
        reuseItems: true
        bottomMargin: Theme.spacingL
        ScrollBar.vertical: ScrollBar {}
        activeFocusOnTab: true
        // The page scrolls as one: no row of it is current (a current row
        // would take the keyboard, unnamed).
        currentIndex: -1
        Accessible.role: Accessible.Document
        Accessible.name: screen.title

        // The keyboard scrolls the page: a line with Up and Down, a
        // screenful with Page Up and Page Down, to either end with Home and
        // End (the list places its own ends: with rows of many heights, its
        // origin moves as it learns their sizes).
        KeyboardScroll {
            id: pageScroll
            target: page
            lineStep: Theme.spacingXxl
        }
        Keys.onPressed: event => event.accepted = pageScroll.handleKey(event.key, event.modifiers)

        // The machine's trends after both histories: the card and the
        // histories keep their places at the top. The footer is made from its
        // file (see DetailTrendsFooter.qml), then given the machine.
        footer: trendsFooter
        onFooterItemChanged: {
            if (!page.footerItem)
                return;
            page.footerItem.width = Qt.binding(() => page.width);
            page.footerItem.dataService = screen.dataService;
            page.footerItem.equipementId = screen.equipementId;
        }

        // The card (16 px from the top), a heading (24 px below what precedes
        // it, with its divider), an empty history's text, or one record.
        delegate: Item {
            id: row

            required property string rowKind
            required property string text
            required property string dateText
            required property bool urgent
            required property string costText
            required property string recordId

            readonly property bool isRecord: row.rowKind === "intervention" || row.rowKind === "panne"
            // The reliability card under the information card, with its gap.
            readonly property real reliabilityHeight: reliabilityCard.item ? reliabilityCard.item.implicitHeight + Theme.spacingL : 0

            width: page.width
            height: row.rowKind === "info" ? infoCard.implicitHeight + Theme.spacingL + reliabilityHeight
                  : row.rowKind === "heading" ? heading.height + Theme.spacingXl
                  : row.rowKind === "empty" ? emptyText.height + 2 * Theme.spacingL
                  : historyCard.implicitHeight + 2 * Theme.spacingXs

            EquipementInfoCard {
                id: infoCard
                objectName: "infoCard"
                visible: row.rowKind === "info"
                x: Theme.spacingL
                y: Theme.spacingL
                width: row.width - 2 * Theme.spacingL
                nom: detail.nom
                type: detail.type
                status: detail.status
                statusText: detail.statusText
                nextMaintenanceText: detail.nextMaintenanceText
                commissioningText: detail.commissioningText
                lastPreventiveText: detail.lastPreventiveText
                periodiciteText: detail.periodiciteText
            }

            // Made for the first row only: the other rows are many and reused.
            // (By its file: Qt 6.4 refuses an inline component of a reused
            // delegate, "outside its creation context".)
            Loader {
                id: reliabilityCard
                active: row.rowKind === "info"
                x: Theme.spacingL
                y: infoCard.y + infoCard.implicitHeight + Theme.spacingL
                width: row.width - 2 * Theme.spacingL
                Component.onCompleted: reliabilityCard.setSource("ReliabilityCard.qml", {
                    objectName: "reliabilityCard",
                    figures: reliability
                })
            }

            SectionHeading {
                id: heading
                objectName: "historyHeading"
                visible: row.rowKind === "heading"
                x: Theme.spacingL
                y: Theme.spacingXl
                width: row.width - 2 * Theme.spacingL
                text: row.rowKind === "heading" ? row.text : ""
                divider: true
            }

            Label {
                id: emptyText
                objectName: "historyEmpty"
                textFormat: Text.PlainText
                visible: row.rowKind === "empty"
                x: Theme.spacingL
                y: Theme.spacingL
                width: row.width - 2 * Theme.spacingL
                text: row.rowKind === "empty" ? row.text : ""
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
                wrapMode: Text.Wrap
            }

            HistoryCard {
                id: historyCard
                objectName: "historyCard"
                visible: row.isRecord
                x: Theme.spacingL
                y: Theme.spacingXs
                width: row.width - 2 * Theme.spacingL
                iconName: row.rowKind === "panne" ? "error" : row.urgent ? "flash_on" : "build"
                iconColor: row.rowKind === "panne" ? Theme.statusLate
                         : row.urgent ? Theme.urgent : Theme.muted
                title: row.isRecord ? row.text : ""
                subtitle: row.dateText
                amount: row.costText
                onClicked: screen._openRecord(row.rowKind, row.recordId)
            }
        }
    }
}
