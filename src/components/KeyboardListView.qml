pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// A vertical list the keyboard drives as desktop lists do: Tab reaches it,
// Up and Down move the current row, Page Up and Page Down by a screenful,
// Home and End to the first and last row. The current row's delegate takes
// the focus (bind its card's `focus` to ListView.isCurrentItem), so Enter
// reaches it. Give it an `Accessible.name` (what the rows are).
ListView {
    id: view

    // Rows in one screenful, at least one.
    readonly property int pageRows: view.currentItem && view.currentItem.height > 0
                                    ? Math.max(1, Math.floor(view.height / view.currentItem.height)) : 1

    activeFocusOnTab: true
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    Accessible.role: Accessible.List

    Keys.onPressed: event => {
        if (view.count === 0)
            return;
        let row;
        switch (event.key) {
        case Qt.Key_PageUp: row = view.currentIndex - view.pageRows; break;
        case Qt.Key_PageDown: row = view.currentIndex + view.pageRows; break;
        case Qt.Key_Home: row = 0; break;
        case Qt.Key_End: row = view.count - 1; break;
        default: return;
        }
        view.currentIndex = Math.max(0, Math.min(view.count - 1, row));
        view.positionViewAtIndex(view.currentIndex, ListView.Contain);
        event.accepted = true;
    }
}
