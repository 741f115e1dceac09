pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Ornavel

// A filter with one value among many, as a chip: "Type : Tous" opens a menu
// of the values; `allText` (the first entry) turns the filter off with the
// value "". chosen(value) when the user picks one.
//
//   ChoiceChip { label: "Type"; choices: ["Compresseur", "Presse"]; current: …; onChosen: … }
FilterChip {
    id: chip

    property string label
    property string allText: qsTr("Tous")
    // The values (texts) offered.
    property var choices: []
    property string current

    signal chosen(string value)

    checked: chip.current !== ""
    text: chip.label + " : " + (chip.current === "" ? chip.allText : chip.current)
    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "choiceMenu"
        y: chip.height

        MenuItem {
            objectName: "choice_all"
            text: chip.allText
            checkable: true
            checked: chip.current === ""
            onTriggered: chip.chosen("")
        }
        Instantiator {
            model: chip.choices
            onObjectAdded: (index, item) => menu.insertItem(index + 1, item)
            onObjectRemoved: (index, item) => menu.removeItem(item)
            delegate: MenuItem {
                required property string modelData
                objectName: "choice_" + modelData
                text: modelData
                checkable: true
                checked: modelData === chip.current
                onTriggered: chip.chosen(modelData)
            }
        }
    }
}
