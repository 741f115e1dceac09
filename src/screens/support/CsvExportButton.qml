pragma ComponentBehavior: Bound
import QtQuick
import Ornavel.Components
import Ornavel.ScreenSupport

// The title-bar action that writes a register to a CSV file the user names;
// a large register shows its progress while the file is built.
//
//   actions: [ CsvExportButton { registerName: "pannes"; service: screen.dataService } ]
IconButton {
    id: button

    // "equipements", "pannes", "interventions", "collaborateurs", "articles".
    property alias registerName: exporter.registerName
    // The register read (the screen's data service); null writes the
    // header row alone.
    property QtObject service
    // The list shown (a list model, or another ShownRows such as the shop's
    // ShownArticles): while a search, filter or order is on, its rows are
    // written, in its order.
    property alias list: exporter.list
    readonly property alias exporter: exporter

    objectName: "csvExportButton"
    iconName: "file_download"
    toolTip: qsTr("Exporter en CSV")
    enabled: !exporter.busy
    onClicked: exporter.exportRegister()

    CsvExport {
        id: exporter
        objectName: "csvExport"
        service: button.service
        messages: Messages
    }

    // A large register: its rows counted out, and "Annuler", which writes
    // nothing.
    ProgressDialog {
        objectName: "csvExportProgress"
        title: qsTr("Export CSV en cours…")
        visible: exporter.busy && exporter.showsProgress
        progress: exporter.progress
        onCancelRequested: exporter.cancel()
    }
}
