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
// action opens it for a new task.
ScreenPage {
    id: screen
    objectName: "kanbanScreen"

    // The register the board reads; null shows an empty board.
    property QtObject dataService: VessaService
    // Where the search, filters and order are kept for the application's life.
    property string queryName: "kanban"
    // The card being dragged: {taskId, status, title, description, dueText,
    // color}, or null.
    property var dragged: null
    // The card whose context menu is open.
    property string menuTaskId
    property int menuStatus: -1

    readonly property string _baseTitle: qsTr("Tableau Kanban")
    title: board.countText === "" ? _baseTitle : _baseTitle + " — " + board.countText

    function _showTaskDialog(taskId: string) {
        editor.open(taskId);
        taskDialog.open();
    }

    function _selectDate() {
        picker.openAt(editor.pickerDay);
    }

    function _showColorChooser() {
        colorChooser.open();
    }

    function _confirmDelete() {
        confirmDelete.open();
    }

    function _showMoveMenu(card: Item, taskId: string, status: int, x: real, y: real) {
        screen.menuTaskId = taskId;
        screen.menuStatus = status;
        // Placed by coordinates: a card is a delegate that the move itself
        // destroys, and must not become the menu's parent.
        const at = card.mapToItem(moveMenu.parent, x, y);
        moveMenu.popup(at.x, at.y);
    }

    // Drag and drop: the floating copy lives above the columns, so the
    // card's own slot stays empty while it travels.
    function _startDrag(task: var, point: point) {
        screen.dragged = task;
        screen._dragTo(point);
    }

    function _dragTo(point: point) {
        floating.x = point.x - floating.Drag.hotSpot.x;
        floating.y = point.y - floating.Drag.hotSpot.y;
    }

    function _drop() {
        const task = screen.dragged;
        const target = floating.Drag.target;
        floating.Drag.drop();
        screen.dragged = null;
        // Outside any column, or back on its own: nothing happens. The
        // board changes once the release is over (it replaces the delegate
        // still handling it).
        if (task && target && target.status !== task.status)
            Qt.callLater(() => board.moveTask(task.taskId, target.status));
    }

    function _cancelDrag() {
        screen.dragged = null;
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
            model: board.columns

            delegate: Rectangle {
                id: panel

                required property KanbanColumnModel modelData
                readonly property int status: panel.modelData.status

                objectName: "column" + panel.status
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1  // equal shares
                radius: Theme.radiusL
                color: Theme.surfaceVariant
                border.width: drop.containsDrag && screen.dragged && screen.dragged.status !== panel.status ? 2 : 0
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
                    ScrollBar.vertical: ScrollBar {}

                    // The cards below one that arrives make room.
                    displaced: Transition {
                        NumberAnimation { property: "y"; duration: Theme.animationDuration }
                    }

                    delegate: Item {
                        id: slot

                        required property string taskId
                        required property string title
                        required property string description
                        required property string dueText
                        required property color color
                        required property int status

                        readonly property bool lifted: screen.dragged !== null && screen.dragged.taskId === slot.taskId

                        function asTask() {
                            return { taskId: slot.taskId, status: slot.status, title: slot.title,
                                     description: slot.description, dueText: slot.dueText, color: slot.color };
                        }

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
                            border.width: slot.activeFocus ? 3 : 0
                            border.color: Theme.onSurface
                        }

                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: slot.title
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                    || event.key === Qt.Key_Space) {
                                event.accepted = true;
                                screen._showTaskDialog(slot.taskId);
                            } else if (event.key === Qt.Key_Menu) {
                                event.accepted = true;
                                screen._showMoveMenu(slot, slot.taskId, slot.status, slot.width / 2, slot.height / 2);
                            } else if ((event.modifiers & Qt.ControlModifier)
                                       && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                                // The context menu's move, to the neighbouring
                                // column (columns are in status order).
                                event.accepted = true;
                                board.moveTask(slot.taskId, slot.status + (event.key === Qt.Key_Left ? -1 : 1));
                            }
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
                                if (mouse.button !== Qt.LeftButton)
                                    return;
                                screen._startDrag(slot.asTask(), area.mapToItem(dragLayer, mouse.x, mouse.y));
                            }
                            onPositionChanged: mouse => {
                                if (slot.lifted)
                                    screen._dragTo(area.mapToItem(dragLayer, mouse.x, mouse.y));
                            }
                            onReleased: {
                                if (slot.lifted)
                                    screen._drop();
                            }
                            onCanceled: {
                                if (slot.lifted)
                                    screen._cancelDrag();
                            }
                            onClicked: mouse => {
                                if (mouse.button === Qt.RightButton)
                                    screen._showMoveMenu(slot, slot.taskId, slot.status, mouse.x, mouse.y);
                                else
                                    screen._showTaskDialog(slot.taskId);
                            }
                        }
                    }
                }

                DropArea {
                    id: drop
                    objectName: "dropArea"
                    readonly property int status: panel.status
                    anchors.fill: parent
                    keys: ["kanbanTask"]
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
            readonly property var task: screen.dragged
            visible: floating.task !== null
            width: 200
            // The task's colour at an alpha of 204 out of 255.
            fill: floating.task ? Qt.rgba(floating.task.color.r, floating.task.color.g, floating.task.color.b, 204 / 255)
                                : "transparent"
            title: floating.task ? floating.task.title : ""
            description: floating.task ? floating.task.description : ""
            dueText: floating.task ? floating.task.dueText : ""
            descriptionLines: 2
            Drag.active: floating.task !== null
            Drag.dragType: Drag.Internal
            Drag.keys: ["kanbanTask"]
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: Theme.spacingL
        }
    }

    Menu {
        id: moveMenu
        objectName: "moveMenu"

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
            enabled: screen.menuStatus !== board.todo.status
            onTriggered: board.moveTask(screen.menuTaskId, board.todo.status)
        }
        MenuItem {
            objectName: "moveTo1"
            text: qsTr("Déplacer vers %1").arg(board.inProgress.title)
            enabled: screen.menuStatus !== board.inProgress.status
            onTriggered: board.moveTask(screen.menuTaskId, board.inProgress.status)
        }
        MenuItem {
            objectName: "moveTo2"
            text: qsTr("Déplacer vers %1").arg(board.done.title)
            enabled: screen.menuStatus !== board.done.status
            onTriggered: board.moveTask(screen.menuTaskId, board.done.status)
        }
    }

    TaskDialog {
        id: taskDialog
        editor: editor
        onDateRequested: screen._selectDate()
        onColorRequested: screen._showColorChooser()
        onDeleteRequested: screen._confirmDelete()
    }

    DatePickerDialog {
        id: picker
        objectName: "datePicker"
        firstDay: editor.firstDay
        lastDay: editor.lastDay
        onPicked: isoDay => editor.pickDate(isoDay)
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
