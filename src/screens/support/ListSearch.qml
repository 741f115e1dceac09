pragma ComponentBehavior: Bound
import QtQuick
import Ornavel.Components
import Ornavel.ScreenSupport

// The title bar's search of a list, kept in the list's query (so that it
// is found again after opening a record).
//
//   actions: [ ListSearch { id: search; query: model.query; keys: KeyContract.keysText("search") } ]
//   keyActions: ({ search: search.activate })
TopBarSearch {
    id: search

    required property ListQuery query

    objectName: "listSearch"
    text: search.query.search
    open: search.query.searchOpen
    onTextEdited: (text) => search.query.search = text
    onOpenRequested: (open) => search.query.searchOpen = open
}
