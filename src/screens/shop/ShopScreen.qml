pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Shop

// The parts shop: the entry form, the search row and the paged table of
// articles in one page that scrolls. The rules live in ShopController.
ScreenPage {
    id: screen
    objectName: "shopScreen"

    // The register; null: the articles cannot be opened.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "shop"
    // What the search field holds when the screen opens.
    property string searchText
    readonly property alias shop: shop
    // The article the open deletion dialog asks about.
    property var pendingDelete

    readonly property string _baseTitle: qsTr("Gestion du Magasin")
    title: shop.table.countText === "" ? _baseTitle : _baseTitle + " — " + shop.table.countText

    initialFocus: entryFields.firstItem
    // A new article is typed in the entry fields at the top. Delete and
    // Ctrl+P act on the table's current row while the table has the
    // keyboard (elsewhere Delete is the fields' own).
    keyActions: ({ add: () => entryFields.firstItem.forceActiveFocus(Qt.ShortcutFocusReason),
                   export: exportButton.clicked, search: listSearch.activate,
                   delete: table.rowsFocused ? table.deleteCurrent : undefined,
                   print: table.rowsFocused ? table.printCurrent : undefined })

    actions: [
        ListSearch {
            id: listSearch
            query: shop.query
            keys: KeyContract.keysText("search")
            placeholderText: qsTr("Catégorie, code, commentaire")
        },
        SortMenuButton {
            objectName: "sortButton"
            current: shop.query.sort
            choices: [
                { value: "", text: qsTr("Ordre d'enregistrement") },
                { value: "code", text: qsTr("Code") },
                { value: "stock", text: qsTr("Stock") },
                { value: "price", text: qsTr("Prix") }
            ]
            onChosen: (value) => shop.query.sort = value
        },
        CsvExportButton {
            id: exportButton
            keys: KeyContract.keysText("export")
            registerName: "articles"
            service: screen.dataService
            list: shownArticles
        }
    ]

    // While the search, the filter or the order is on, the export writes
    // the rows shown.
    ShownArticles {
        id: shownArticles
        table: shop.table
    }

    function _addArticle() {
        shop.addArticle();
    }

    // The article found becomes the table's current row.
    function _searchArticle() {
        const found = shop.searchArticle(searchField.text);
        if (found >= 0)
            table.makeCurrent(found);
    }

    function _showEditArticleDialog(key) {
        if (shop.beginEdit(key))
            editDialog.open();
    }

    function _deleteArticle(key) {
        screen.pendingDelete = key;
        deleteDialog.message = shop.deleteQuestion(key);
        deleteDialog.open();
    }

    // The first article of the table: for pictures of the dialogs.
    function _showEditFirstArticle() {
        screen._showEditArticleDialog(shop.table.keyAt(0));
    }
    function _deleteFirstArticle() {
        screen._deleteArticle(shop.table.keyAt(0));
    }

    // The sheet is built at the press; the dialog shows it, and its closing
    // (printed, saved or not) is told by the controller.
    function _printArticle(key) {
        shop.printArticle(key);
    }
    function _printFirstArticle() {
        screen._printArticle(shop.table.keyAt(0));
    }

    ShopController {
        id: shop
        service: screen.dataService
        messages: Messages
        query: ListQueries.of(screen.queryName)
        onPrintRequested: printDialog.open()
        // The found row scrolls into the window.
        onTurnedToRow: position => Qt.callLater(screen._revealTable)
    }

    // The "to order" filter chip.
    function _toggleReorderFilter() {
        shop.table.reorderOnly = !shop.table.reorderOnly;
    }

    // Scrolls the page the least that shows a part of it (page coordinates),
    // with a margin.
    function _reveal(top: real, height: real) {
        const margin = Theme.spacingL;
        if (top - margin < page.contentY)
            page.contentY = Math.max(0, top - margin);
        else if (top + height + margin > page.contentY + page.height)
            page.contentY = Math.max(0, Math.min(page.contentHeight - page.height, top + height + margin - page.height));
    }

    function _revealTable() {
        const top = tableLoader.y;
        if (top < page.contentY || top > page.contentY + page.height / 2)
            page.contentY = Math.max(0, Math.min(top - Theme.spacingL, page.contentHeight - page.height));
    }

    ArticleEditDialog {
        id: editDialog
        objectName: "editDialog"
        shop: shop
    }

    PrintDialog {
        id: printDialog
        objectName: "printDialog"
        job: shop.printJob
        onClosed: shop.printDialogClosed()
    }

    ArticleDeleteDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        onConfirmed: shop.deleteArticle(screen.pendingDelete)
        onClosed: screen.pendingDelete = undefined
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: shop.loading
        visible: shop.loading
    }

    Label {
        objectName: "loadError"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: shop.failed
        text: qsTr("Erreur lors du chargement des données.")
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.fontBodyLarge
    }

    Flickable {
        id: page
        objectName: "shopPage"
        anchors.fill: parent
        visible: !shop.loading && !shop.failed
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.spacingL
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.spacingL
            y: Theme.spacingL
            // The window's width less 32.
            width: page.width - 2 * Theme.spacingL
            spacing: Theme.spacingL

            SectionHeading {
                Layout.fillWidth: true
                text: qsTr("Ajouter un nouvel article")
            }

            ArticleFields {
                id: entryFields
                objectName: "entryFields"
                Layout.fillWidth: true
                form: shop.entryForm
                nextItem: addButton
                onSubmitted: screen._addArticle()
            }

            AppButton {
                id: addButton
                objectName: "addArticleButton"
                Layout.fillWidth: true
                kind: "filled"
                text: qsTr("Ajouter Article")
                iconName: "add"
                font.pixelSize: Theme.fontButtonLarge
                // The filter is off the Tab order while there is nothing to order.
                KeyNavigation.tab: reorderFilter.enabled ? reorderFilter : searchButton
                KeyNavigation.backtab: entryFields.lastItem
                onClicked: screen._addArticle()
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingL
                spacing: Theme.spacingL

                SectionHeading {
                    text: qsTr("Articles du Magasin")
                }
                // Shows only the articles to order again; pressed again, all.
                AppButton {
                    id: reorderFilter
                    objectName: "reorderFilter"
                    kind: shop.table.reorderOnly ? "tonal" : "outlined"
                    iconName: shop.table.reorderOnly ? "check" : "filter_list"
                    leftPadding: Theme.spacingL
                    rightPadding: Theme.spacingL
                    text: qsTr("À commander (%1)").arg(shop.table.reorderCount)
                    enabled: shop.table.reorderCount > 0 || shop.table.reorderOnly
                    Accessible.checkable: true
                    Accessible.checked: shop.table.reorderOnly
                    KeyNavigation.tab: searchButton
                    KeyNavigation.backtab: addButton
                    onClicked: screen._toggleReorderFilter()
                }
                Item {
                    Layout.fillWidth: true
                }
                IconButton {
                    id: searchButton
                    objectName: "searchButton"
                    iconName: "search"
                    toolTip: qsTr("Rechercher")
                    onClicked: screen._searchArticle()
                    KeyNavigation.tab: searchField.input
                    KeyNavigation.backtab: reorderFilter.enabled ? reorderFilter : addButton
                }
                OutlinedTextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.preferredWidth: 360
                    label: qsTr("Rechercher un article...")
                    text: screen.searchText
                    onAccepted: screen._searchArticle()
                    KeyNavigation.backtab: searchButton
                }
            }

            Item {
                id: tableLoader
                Layout.fillWidth: true
                implicitHeight: shop.table.empty || shop.table.noneToShow ? 3 * Theme.spacingXxl : table.implicitHeight

                EmptyState {
                    objectName: "emptyState"
                    visible: shop.table.empty
                    text: qsTr("Aucun article dans le magasin pour l'instant.")
                }

                EmptyState {
                    objectName: "noneToOrder"
                    visible: shop.table.noneToShow
                    text: shop.query.search.trim() === "" ? qsTr("Aucun article à commander.")
                                                          : qsTr("Aucun article ne correspond à la recherche.")
                }

                ArticleTable {
                    id: table
                    objectName: "articleTableCard"
                    width: parent.width
                    visible: !shop.table.empty && !shop.table.noneToShow
                    source: shop.table
                    visibleTop: page.contentY - column.y - tableLoader.y
                    visibleHeight: page.height
                    onEditClicked: key => screen._showEditArticleDialog(key)
                    onDeleteClicked: key => screen._deleteArticle(key)
                    onPrintClicked: key => screen._printArticle(key)
                    onRowShown: (top, height) => screen._reveal(column.y + tableLoader.y + top, height)
                }
            }
        }
    }
}
