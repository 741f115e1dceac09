pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Ornavel

// The order of a list, chosen in a menu from the title bar. `choices` are
// { value, text }; the entry whose value is `current` is ticked; chosen(value)
// when the user picks one.
//
//   SortMenuButton {
//       choices: [{ value: "", text: "État" }, { value: "name", text: "Nom" }]
//       current: query.sort; onChosen: (value) => query.sort = value
//   }
IconButton {
    id: button

    property var choices: []
    property string current

    signal chosen(string value)

    iconName: "sort"
    toolTip: qsTr("Trier")
    iconColor: Theme.topBarForeground
    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "sortMenu"
        y: button.height

        Instantiator {
            model: button.choices
            onObjectAdded: (index, item) => menu.insertItem(index, item)
            onObjectRemoved: (index, item) => menu.removeItem(item)
            delegate: MenuItem {
                required property var modelData
                objectName: "sort_" + (modelData.value === "" ? "default" : modelData.value)
                text: modelData.text
                checkable: true
                checked: modelData.value === button.current
                onTriggered: button.chosen(modelData.value)
            }
        }
    }
}
