pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel

// The search of a list's title bar: an icon that opens a field. Typing sends
// textEdited(); Escape in the field empties the search and closes it (the
// filters stay), and the keys go back to the list (closed()).
//
//   TopBarSearch {
//       text: query.search; open: query.searchOpen; keys: "Ctrl+F"
//       onTextEdited: (text) => query.search = text
//       onOpenRequested: (open) => query.searchOpen = open
//   }
RowLayout {
    id: search

    property string text
    property bool open: false
    property string keys
    property string placeholderText: qsTr("Rechercher")
    readonly property alias field: field

    signal textEdited(string text)
    signal openRequested(bool open)
    signal closed()

    spacing: 0

    // Opens the field (if closed) and puts the cursor in it, its text selected.
    function activate() {
        if (!search.open)
            search.openRequested(true);
        field.forceActiveFocus(Qt.ShortcutFocusReason);
        field.selectAll();
    }

    function close() {
        if (search.text !== "")
            search.textEdited("");
        search.openRequested(false);
        search.closed();
    }

    TextField {
        id: field
        objectName: "listSearchField"
        visible: search.open
        Layout.preferredWidth: 240
        Layout.alignment: Qt.AlignVCenter
        text: search.text
        placeholderText: search.placeholderText
        placeholderTextColor: Theme.onSurfaceVariant
        color: Theme.onSurface
        selectByMouse: true
        leftPadding: Theme.spacingM
        rightPadding: Theme.spacingM
        topPadding: Theme.spacingS
        bottomPadding: Theme.spacingS
        font.pixelSize: Theme.fontBodyLarge
        Accessible.name: search.placeholderText
        background: Rectangle {
            radius: Theme.radiusM
            color: Theme.surface
            border.width: field.activeFocus ? Theme.focusRingWidth : 0
            border.color: Theme.primary
        }
        onTextEdited: search.textEdited(field.text)
        // Escape belongs to the field while it has the keys: it closes the
        // search instead of leaving the screen.
        Keys.onShortcutOverride: (event) => {
            if (event.key === Qt.Key_Escape)
                event.accepted = true;
        }
        Keys.onEscapePressed: search.close()
    }

    IconButton {
        objectName: "searchButton"
        iconName: search.open ? "search_off" : "search"
        toolTip: search.open ? qsTr("Fermer la recherche") : qsTr("Rechercher")
        keys: search.open ? qsTr("Échap") : search.keys
        iconColor: Theme.topBarForeground
        onClicked: search.open ? search.close() : search.activate()
    }
}
