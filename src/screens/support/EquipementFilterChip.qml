pragma ComponentBehavior: Bound
import QtQuick
import Ornavel.Components
import Ornavel.ScreenSupport

// The chip "Équipement : Tous" of a list whose rows name a machine: the
// machines are found by typing in its popup ("Nom — Type", the register's
// order), and the one chosen is kept in the list's query.
//
//   FilterBar { EquipementFilterChip { list: pannes } }
SearchChoiceChip {
    id: chip

    // The list filtered (a breakdown or intervention list model).
    property alias list: filter.list
    readonly property alias filter: filter

    objectName: "equipementChip"
    label: qsTr("Équipement")
    toolTip: qsTr("Filtrer par équipement")
    currentText: filter.currentName
    currentChoice: filter.currentIndex
    searchModel: ChoiceFilter {
        choices: filter.choices
        textRole: "nom"
        detailRole: "type"
    }
    onChosen: (choiceIndex) => filter.choose(choiceIndex)

    EquipementFilter {
        id: filter
    }
}
