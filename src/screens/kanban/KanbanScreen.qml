pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.ScreenSupport
import Ornavel.Kanban

// The kanban board: three columns sharing the width. A card held 500 ms is
// picked up and dropped on another column; its context menu (right click or
// the menu key) moves it the same way. A tap opens the task dialog; the plus
// action opens it for a new task. The gestures and the menu are KanbanDrag's,
// the keyboard's current card KanbanCursor's: this file forwards their events
// and lays out.
ScreenPage {
    id: screen
    objectName: "kanbanScreen"

    // The register the board reads; null shows an empty board.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "kanban"

    readonly property string _baseTitle: qsTr("Tableau Kanban")
    title: board.countText === "" ? _baseTitle : _baseTitle + " — " + board.countText

    function _showTaskDialog(taskId: string) {
        editor.open(taskId);
        taskDialog.open();
    }

    function _selectDate() {
        taskDialog.selectDate();
    }

    function _showColorChooser() {
        colorChooser.open();
    }

    function _confirmDelete() {
        confirmDelete.open();
    }

    function _showMoveMenu(card: Item, taskId: string, x: real, y: real) {
        if (!kanbanDrag.openMenu(taskId))
            return;
        // Placed by coordinates: a card is a delegate that the move itself
        // destroys, and must not become the menu's parent.
        const at = card.mapToItem(moveMenu.parent, x, y);
        moveMenu.popup(at.x, at.y);
    }

    // The card at `row` of the column of `status`, brought into view; null
    // when there is none.
    function _cardAt(status: int, row: int): Item {
        const panel = columnRepeater.itemAt(status);
        return panel ? panel.cardAt(row) : null;
    }

    function _focusCard(status: int, row: int) {
        const card = screen._cardAt(status, row);
        if (card)
            card.forceActiveFocus(Qt.TabFocusReason);
    }

    function _showCardMenu(status: int, row: int) {
        const card = screen._cardAt(status, row);
        if (card)
            screen._showMoveMenu(card, card.taskId, card.width / 2, card.height / 2);
    }

    keyActions: ({ add: () => screen._showTaskDialog(""), search: search.activate })

    actions: [
        ListSearch {
            id: search
            query: board.query
            keys: KeyContract.keysText("search")
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Ajouter une tâche")
            keys: KeyContract.keysText("add")
            onClicked: screen._showTaskDialog("")
        }
    ]

    // The hint, in small grey text on the title's line.
    TextMetrics {
        id: titleMetrics
        font.pixelSize: Theme.fontTitleLarge
        text: screen.title
    }
    Label {
        objectName: "dragHint"
        textFormat: Text.PlainText
        parent: screen.topBar
        x: screen.topBar.leftUsed + titleMetrics.advanceWidth + Theme.spacingM
        width: Math.max(0, screen.topBar.width - x - screen.topBar.rightUsed)
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Appui long sur la tâche pour faire du drag&drop")
        color: Qt.rgba(Theme.topBarForeground.r, Theme.topBarForeground.g, Theme.topBarForeground.b, 0.7)
        font.pixelSize: Theme.fontBodySmall
        elide: Text.ElideRight
    }

    KanbanBoard {
        id: board
        service: screen.dataService
        messages: Messages
        query: ListQueries.of(screen.queryName)
    }

    KanbanDrag {
        id: kanbanDrag
        objectName: "kanbanDrag"
        board: board
    }

    KanbanCursor {
        id: cursor
        objectName: "kanbanCursor"
        board: board
        onFocusRequested: (status, row) => screen._focusCard(status, row)
        onOpenRequested: taskId => screen._showTaskDialog(taskId)
        onMenuRequested: (status, row) => screen._showCardMenu(status, row)
    }

    TaskEditor {
        id: editor
        service: screen.dataService
        messages: Messages
        // Refused after the dialog closed: open it again on what was typed.
        onSaveRefused: taskDialog.open()
        onGone: taskDialog.close()
    }

    RowLayout {
        id: columns
        anchors.fill: parent
        anchors.margins: Theme.spacingS
        spacing: Theme.spacingS

        Repeater {
            id: columnRepeater
            model: board.columns

            delegate: Rectangle {
                id: panel

                required property KanbanColumnModel modelData
                readonly property int status: panel.modelData.status

                function cardAt(row: int): Item {
                    if (row < 0 || row >= cards.count)
                        return null;
                    cards.positionViewAtIndex(row, ListView.Contain);
                    return cards.itemAtIndex(row);
                }

                objectName: "column" + panel.status
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1  // equal shares
                radius: Theme.radiusL
                color: Theme.surfaceVariant
                border.width: kanbanDrag.dropTarget === panel.status ? 2 : 0
                border.color: Theme.primary

                Label {
                    id: columnTitle
                    objectName: "columnTitle"
                    textFormat: Text.PlainText
                    x: Theme.spacingL
                    y: Theme.spacingM
                    width: panel.width - 2 * Theme.spacingL
                    text: panel.modelData.title
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontTitleLarge
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Rectangle {
                    id: divider
                    x: Theme.spacingS
                    y: columnTitle.y + columnTitle.height + Theme.spacingS
                    width: panel.width - 2 * Theme.spacingS
                    height: 1
                    color: Theme.outlineVariant
                }

                Label {
                    objectName: "emptyText"
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: divider.y + (panel.height - divider.y - height) / 2
                    width: panel.width - 2 * Theme.spacingL
                    visible: panel.modelData.empty
                    text: panel.modelData.emptyText
                    color: Theme.muted
                    font.pixelSize: Theme.fontBodyLarge
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                ListView {
                    id: cards
                    objectName: "cardList"
                    x: 0
                    y: divider.y + divider.height
                    width: panel.width
                    height: panel.height - y
                    visible: !panel.modelData.empty
                    clip: true
                    model: panel.modelData
                    spacing: Theme.spacingS
                    topMargin: Theme.spacingS
                    bottomMargin: Theme.spacingS
                    boundsBehavior: Flickable.StopAtBounds
                    // The cards take the keys (KanbanCursor).
                    keyNavigationEnabled: false
                    ScrollBar.vertical: ScrollBar {}

                    // The cards below one that arrives make room.
                    displaced: Transition {
                        NumberAnimation { property: "y"; duration: Theme.animationDuration }
                    }

                    delegate: Item {
                        id: slot

                        required property int index
                        required property string taskId
                        required property string title
                        required property string description
                        required property string dueText
                        required property color color
                        required property int status

                        readonly property bool lifted: kanbanDrag.taskId === slot.taskId

                        x: Theme.spacingS
                        width: ListView.view.width - 2 * Theme.spacingS
                        height: card.implicitHeight

                        // A card that arrives fades in. Not the list's add
                        // transition: the list keeps a card under it where it
                        // placed it first, before the card above had its
                        // height, and the two overlap.
                        ListView.onAdd: arrival.start()
                        NumberAnimation {
                            id: arrival
                            target: slot
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: Theme.animationDuration
                        }

                        KanbanCard {
                            id: card
                            objectName: "taskCard"
                            anchors.fill: parent
                            // Picked up: its place stays, empty.
                            opacity: slot.lifted ? 0 : 1
                            title: slot.title
                            description: slot.description
                            dueText: slot.dueText
                            fill: slot.color
                        }
                        // Apart from the card, on the column's own tint, so
                        // that it reads round a card of any colour.
                        FocusRing {
                            objectName: "cardFocusRing"
                            anchors.margins: -2 * Theme.focusRingWidth
                            shown: slot.activeFocus && !slot.lifted
                            radius: Theme.radiusM + 2 * Theme.focusRingWidth
                        }

                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: slot.title
                        onActiveFocusChanged: {
                            if (slot.activeFocus)
                                cursor.setCurrent(slot.taskId);
                        }
                        Keys.onPressed: event => {
                            event.accepted = cursor.handleKey(event.key, event.modifiers,
                                                              Math.floor(cards.height / slot.height));
                        }

                        MouseArea {
                            id: area
                            objectName: "cardArea"
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            pressAndHoldInterval: 500
                            // Kept on for the whole gesture: the list must not
                            // take a drag over.
                            preventStealing: true
                            cursorShape: slot.lifted ? Qt.ClosedHandCursor : Qt.PointingHandCursor

                            onPressAndHold: mouse => {
                                if (mouse.button === Qt.LeftButton)
                                    kanbanDrag.lift(slot.taskId, area.mapToItem(dragLayer, mouse.x, mouse.y));
                            }
                            onPositionChanged: mouse => {
                                if (slot.lifted)
                                    kanbanDrag.moveTo(area.mapToItem(dragLayer, mouse.x, mouse.y));
                            }
                            // The drop reaches the column first, then the board decides.
                            onReleased: {
                                if (slot.lifted) {
                                    floating.Drag.drop();
                                    kanbanDrag.drop();
                                }
                            }
                            onCanceled: kanbanDrag.cancel()
                            onClicked: mouse => {
                                if (mouse.button === Qt.RightButton)
                                    screen._showMoveMenu(slot, slot.taskId, mouse.x, mouse.y);
                                else
                                    screen._showTaskDialog(slot.taskId);
                            }
                        }
                    }
                }

                DropArea {
                    objectName: "dropArea"
                    anchors.fill: parent
                    keys: ["kanbanTask"]
                    onEntered: kanbanDrag.enterColumn(panel.status)
                    onExited: kanbanDrag.leaveColumn(panel.status)
                }
            }
        }
    }

    // Above the columns; takes no input.
    Item {
        id: dragLayer
        anchors.fill: parent
        z: 10

        KanbanCard {
            id: floating
            objectName: "floatingCard"
            visible: kanbanDrag.dragging
            x: kanbanDrag.point.x - floating.Drag.hotSpot.x
            y: kanbanDrag.point.y - floating.Drag.hotSpot.y
            width: 200
            fill: kanbanDrag.floatingColor
            title: kanbanDrag.title
            description: kanbanDrag.description
            dueText: kanbanDrag.dueText
            descriptionLines: 2
            Drag.active: kanbanDrag.dragging
            Drag.dragType: Drag.Internal
            Drag.keys: ["kanbanTask"]
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: Theme.spacingL
        }
    }

    Menu {
        id: moveMenu
        objectName: "moveMenu"
        onClosed: kanbanDrag.closeMenu()

        // Drawn flat like the dialogs: the software renderer has no shadow.
        background: DialogSurface {
            implicitWidth: 280
            implicitHeight: 40
            radius: Theme.radiusS
            elevation: 8
        }

        MenuItem {
            objectName: "moveTo0"
            text: qsTr("Déplacer vers %1").arg(board.todo.title)
            enabled: kanbanDrag.menuStatus !== board.todo.status
            onTriggered: kanbanDrag.chooseMenu(board.todo.status)
        }
        MenuItem {
            objectName: "moveTo1"
            text: qsTr("Déplacer vers %1").arg(board.inProgress.title)
            enabled: kanbanDrag.menuStatus !== board.inProgress.status
            onTriggered: kanbanDrag.chooseMenu(board.inProgress.status)
        }
        MenuItem {
            objectName: "moveTo2"
            text: qsTr("Déplacer vers %1").arg(board.done.title)
            enabled: kanbanDrag.menuStatus !== board.done.status
            onTriggered: kanbanDrag.chooseMenu(board.done.status)
        }
    }

    TaskDialog {
        id: taskDialog
        editor: editor
        onColorRequested: screen._showColorChooser()
        onDeleteRequested: screen._confirmDelete()
    }

    ColorChoiceDialog {
        id: colorChooser
        objectName: "colorChooser"
        title: qsTr("Choisir une couleur")
        colors: editor.colorChoices
        chosen: editor.color
        onPicked: value => editor.pickColor(value)
    }

    // Whatever the answer, the task dialog closes too.
    ConfirmDialog {
        id: confirmDelete
        objectName: "confirmDelete"
        title: qsTr("Confirmer la suppression")
        message: editor.deleteQuestion
        onConfirmed: {
            editor.deleteTask();
            taskDialog.close();
        }
        onCancelled: taskDialog.close()
        onDismissed: taskDialog.close()
    }
}
