pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Shop

// The paged table of articles: a card with its header, the nine columns in a
// 1200-wide area that scrolls sideways in a narrower window (its bar always
// shown), and the paging
// controls. The rows are those of the current page only, as tall as they
// are: the page around it scrolls vertically.
//
// The table is one stop of the Tab order with a current row (TableCursor):
// the arrows, Page Up, Page Down, Home and End move it across the pages,
// Enter edits its article; the screen gives it Delete and Ctrl+P. A click
// on a row makes it current.
AppCard {
    id: card

    // The ArticleDataSource.
    required property var source
    // The table has the keyboard: its current row is marked and takes the
    // row keys.
    readonly property bool rowsFocused: table.activeFocus
    readonly property alias cursor: cursor

    signal editClicked(var key)
    signal deleteClicked(var key)
    signal printClicked(var key)
    // The current row, in the card's coordinates, is to be brought into
    // sight.
    signal rowShown(real top, real height)

    // The actions of the current row, as its buttons run them.
    function editCurrent() {
        if (cursor.position >= 0)
            card.editClicked(cursor.currentKey);
    }
    function deleteCurrent() {
        if (cursor.position >= 0)
            card.deleteClicked(cursor.currentKey);
    }
    function printCurrent() {
        if (cursor.position >= 0)
            card.printClicked(cursor.currentKey);
    }
    // Makes a shown position current (the article a search found).
    function makeCurrent(position: int) {
        cursor.moveTo(position);
    }

    function _showCurrentRow() {
        if (table.activeFocus && cursor.pageRow >= 0)
            card.rowShown(sideways.contentItem.mapToItem(card, 0, header.height + cursor.pageRow * card.rowHeight).y,
                          card.rowHeight);
    }

    // The row actions stay in view without scrolling sideways in the
    // default 1280-pixel window.
    readonly property int tableWidth: 1200
    // Sum: tableWidth. The stock column is wide enough for the "to order"
    // chip beside the number; the actions for their three buttons.
    readonly property var columnWidths: [150, 130, 150, 90, 90, 110, 110, 220, 150]
    readonly property int commentColumn: 7
    // Numbers (the stocks and the price) are right-aligned, titles with them.
    function _alignment(column: int): int {
        return column >= 2 && column <= 6 ? Text.AlignRight : Text.AlignLeft;
    }
    readonly property int rowHeight: 48
    // The part of the card the window shows, in the card's coordinates (the
    // page around scrolls): the table makes cells for those rows only.
    property real visibleTop: 0
    property real visibleHeight: 1e6

    implicitHeight: content.implicitHeight + 2 * Theme.spacingL

    TableCursor {
        id: cursor
        source: card.source
        // A screenful of rows, less one that stays in sight.
        pageStep: Math.floor(card.visibleHeight / card.rowHeight) - 1
        onMoved: card._showCurrentRow()
    }

    ColumnLayout {
        id: content
        x: Theme.spacingL
        y: Theme.spacingL
        width: card.width - 2 * Theme.spacingL
        spacing: Theme.spacingS

        Label {
            objectName: "tableHeader"
            textFormat: Text.PlainText
            text: qsTr("Liste des pièces détachées")
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleLarge
            Accessible.role: Accessible.Heading
        }

        Flickable {
            id: sideways
            objectName: "tableScroller"
            Layout.fillWidth: true
            // Every row of the page takes its place; the table itself covers
            // the rows in the window (plus one) and moves with the page.
            readonly property real rowsHeight: table.rows * card.rowHeight
            readonly property real rowsTop: content.y + sideways.y + header.height
            readonly property real viewHeight: Math.min(rowsHeight, Math.max(0, card.visibleHeight) + card.rowHeight)
            readonly property real offset: Math.max(0, Math.min(card.visibleTop - rowsTop, rowsHeight - viewHeight))
            implicitHeight: header.height + rowsHeight + hbar.height
            contentWidth: card.tableWidth
            contentHeight: header.height + rowsHeight
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.horizontal: ScrollBar {
                id: hbar
                objectName: "tableScrollBar"
                policy: ScrollBar.AlwaysOn
            }

            HorizontalHeaderView {
                id: header
                objectName: "tableColumns"
                syncView: table
                width: card.tableWidth
                height: card.rowHeight
                interactive: false
                textRole: "display"
                delegate: Rectangle {
                    id: headerCell
                    required property string display
                    required property int column
                    implicitHeight: card.rowHeight
                    color: Theme.surfaceVariant
                    Label {
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        leftPadding: Theme.spacingS
                        rightPadding: Theme.spacingS
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: card._alignment(headerCell.column)
                        text: headerCell.display
                        color: Theme.onSurfaceVariant
                        font.pixelSize: Theme.fontBodyMedium
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                }
            }

            TableView {
                id: table
                objectName: "articleTable"
                y: header.height + sideways.offset
                width: card.tableWidth
                height: sideways.viewHeight
                contentY: sideways.offset
                interactive: false
                clip: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Table
                Accessible.name: qsTr("Liste des pièces détachées")
                Accessible.description: cursor.position >= 0 ? card.source.rangeText : ""
                onActiveFocusChanged: card._showCurrentRow()
                Keys.onPressed: event => event.accepted = cursor.handleKey(event.key, event.modifiers)
                Keys.onReturnPressed: card.editCurrent()
                Keys.onEnterPressed: card.editCurrent()
                model: card.source
                columnWidthProvider: column => card.columnWidths[column]
                rowHeightProvider: () => card.rowHeight

                delegate: Rectangle {
                    id: cell
                    objectName: "articleCell"
                    required property int row
                    required property int column
                    required property string text
                    required property bool highlighted
                    required property var articleKey
                    required property string code
                    // 0: enough stock, 1: to order, 2: at or below the minimum.
                    required property int reorder

                    implicitHeight: card.rowHeight
                    color: cell.highlighted ? card.source.highlightColor : "transparent"

                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Theme.outlineVariant
                    }

                    // Text rather than a styled Label: 900 of them on a page.
                    Text {
                        objectName: "cellText"
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        visible: cell.column !== 8
                        leftPadding: Theme.spacingS
                        rightPadding: Theme.spacingS
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: card._alignment(cell.column)
                        text: cell.text
                        color: Theme.onSurface
                        font.pixelSize: Theme.fontBodyMedium
                        elide: Text.ElideRight
                        // The comment on two lines; the whole text in the tooltip.
                        wrapMode: cell.column === card.commentColumn ? Text.Wrap : Text.NoWrap
                        maximumLineCount: cell.column === card.commentColumn ? 2 : 1
                    }

                    TapHandler {
                        onTapped: {
                            cursor.setPageRow(cell.row);
                            table.forceActiveFocus(Qt.MouseFocusReason);
                        }
                    }

                    HoverHandler {
                        id: commentHover
                        enabled: cell.column === card.commentColumn && cell.text !== ""
                        onHoveredChanged: {
                            if (commentHover.hovered)
                                commentTip.showFor(cell, cell.text);
                            else
                                commentTip.hideFor(cell);
                        }
                    }

                    // "À commander" at the start of the stock cell, the number
                    // staying at its end.
                    Rectangle {
                        id: reorderChip
                        objectName: "reorderChip"
                        readonly property color tone: cell.reorder === 2 ? Theme.reorderCritical : Theme.reorderSoon
                        visible: cell.column === 2 && cell.reorder > 0
                        x: Theme.spacingS
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: chipText.implicitWidth + 2 * Theme.spacingS
                        implicitHeight: chipText.implicitHeight + Theme.spacingXs
                        radius: height / 2
                        color: Qt.rgba(reorderChip.tone.r, reorderChip.tone.g, reorderChip.tone.b, 0.14)
                        border.width: 1
                        border.color: reorderChip.tone
                        Accessible.role: Accessible.StaticText
                        Accessible.name: chipText.text

                        Text {
                            id: chipText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: qsTr("À commander")
                            color: reorderChip.tone
                            font.pixelSize: Theme.fontLabelSmall
                            font.weight: Font.Bold
                        }
                    }

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: Theme.spacingXs
                        visible: cell.column === 8
                        spacing: 0

                        // Out of the Tab order: the table's keys do the same
                        // on the current row.
                        IconButton {
                            objectName: "editButton"
                            focusPolicy: Qt.NoFocus
                            iconName: "edit"
                            iconColor: Theme.actionEdit
                            toolTip: qsTr("Modifier")
                            keys: KeyContract.keysText("openCurrent")
                            onClicked: card.editClicked(cell.articleKey)
                        }
                        IconButton {
                            objectName: "deleteButton"
                            focusPolicy: Qt.NoFocus
                            iconName: "delete"
                            iconColor: Theme.destructiveText
                            toolTip: qsTr("Effacer")
                            keys: KeyContract.keysText("delete")
                            onClicked: card.deleteClicked(cell.articleKey)
                        }
                        IconButton {
                            objectName: "printButton"
                            focusPolicy: Qt.NoFocus
                            iconName: "print"
                            iconColor: Theme.actionPrint
                            toolTip: qsTr("Imprimer")
                            keys: KeyContract.keysText("print")
                            onClicked: card.printClicked(cell.articleKey)
                        }
                    }
                }
            }

            // The current row while the table has the keyboard: tinted and
            // ringed across the whole width, over its cells (the search's
            // yellow shows through).
            Item {
                objectName: "currentRowMark"
                visible: table.activeFocus && cursor.pageRow >= 0
                y: header.height + cursor.pageRow * card.rowHeight
                width: card.tableWidth
                height: card.rowHeight
                z: 2
                Rectangle {
                    anchors.fill: parent
                    color: Theme.primary
                    opacity: 0.08
                }
                FocusRing {
                    anchors.margins: 0
                    shown: true
                }
            }
        }

        // One tooltip for every comment cell, in plain text (the shared
        // attached tooltip would read markup).
        ToolTip {
            id: commentTip
            objectName: "commentTip"
            property Item owner: null
            function showFor(item: Item, text: string) {
                commentTip.owner = item;
                commentTip.parent = item;
                commentTip.text = text;
                commentTip.open();
            }
            function hideFor(item: Item) {
                if (commentTip.owner === item)
                    commentTip.close();
            }
            delay: 500
            width: Math.min(implicitWidth, 400)
            contentItem: Text {
                textFormat: Text.PlainText
                text: commentTip.text
                wrapMode: Text.Wrap
                color: Theme.inverseOnSurface
                font.pixelSize: Theme.fontBodySmall
            }
            background: Rectangle {
                radius: Theme.radiusS
                color: Theme.inverseSurface
            }
        }

        // Rows per page, the range shown, and the four page turns.
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.spacingS

            Label {
                textFormat: Text.PlainText
                text: qsTr("Lignes par page :")
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
            ComboBox {
                id: pageSize
                objectName: "rowsPerPage"
                model: card.source.rowsPerPageChoices
                currentIndex: card.source.rowsPerPageChoices.indexOf(card.source.rowsPerPage)
                onActivated: index => card.source.rowsPerPage = card.source.rowsPerPageChoices[index]
                Accessible.name: qsTr("Lignes par page")
                implicitWidth: 96
            }
            Label {
                objectName: "pageRange"
                textFormat: Text.PlainText
                Layout.leftMargin: Theme.spacingL
                Layout.rightMargin: Theme.spacingL
                text: card.source.rangeText
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
            IconButton {
                objectName: "firstPageButton"
                iconName: "first_page"
                toolTip: qsTr("Première page")
                enabled: card.source.canGoBack
                onClicked: card.source.firstPage()
            }
            IconButton {
                objectName: "previousPageButton"
                iconName: "chevron_left"
                toolTip: qsTr("Page précédente")
                enabled: card.source.canGoBack
                onClicked: card.source.previousPage()
            }
            IconButton {
                objectName: "nextPageButton"
                iconName: "chevron_right"
                toolTip: qsTr("Page suivante")
                enabled: card.source.canGoForward
                onClicked: card.source.nextPage()
            }
            IconButton {
                objectName: "lastPageButton"
                iconName: "last_page"
                toolTip: qsTr("Dernière page")
                enabled: card.source.canGoForward
                onClicked: card.source.lastPage()
            }
        }
    }
}
