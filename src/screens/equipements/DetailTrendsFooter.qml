import QtQuick
import Ornavel
import Ornavel.Trends

// The end of the equipment detail: the machine's trends after both histories.
// A file of its own without bound components: Qt 6.4 refuses to make a list's
// footer declared in a file that binds its components ("Cannot instantiate
// bound component outside its creation context"). The detail gives the
// service and the machine once the footer exists; the section waits for both.
Item {
    id: footer

    property QtObject dataService
    property string equipementId: ""

    implicitHeight: section.item ? section.item.implicitHeight + Theme.spacingXl : 0
    height: implicitHeight

    Loader {
        id: section
        active: footer.dataService !== null && footer.equipementId !== ""
        x: Theme.spacingL
        y: Theme.spacingXl
        width: footer.width - 2 * Theme.spacingL
        sourceComponent: TrendsSection {
            objectName: "trendsSection"
            dataService: footer.dataService
            equipementId: footer.equipementId
        }
    }
}
