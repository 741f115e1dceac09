pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard
import Ornavel.About

// The home screen: counters, maintenance states, the chart by type and the
// way to every other area. It stays at the bottom of the stack and rebuilds
// its figures on every notification of the data service.
Page {
    id: screen

    objectName: "dashboardScreen"
    title: qsTr("Dashboard de Maintenance")
    background: Rectangle { color: Theme.background }

    // The register the figures come from; null shows an empty register.
    property QtObject dataService: VessaService

    DashboardStats {
        id: stats
        service: screen.dataService
    }

    // The maintenance states move with the date: recount on each return.
    StackView.onActivated: stats.rebuild()

    // Pushes the screen of an area (a route's name); one that is not built
    // yet opens as an empty page with the area's title.
    function openArea(name) {
        const view = screen.StackView.view;
        if (view)
            view.push(Routes.url(name), Routes.properties(name, {}));
    }

    function _showAproposDialog() {
        const dialog = aboutComponent.createObject(Overlay.overlay);
        dialog.closed.connect(dialog.destroy);
        dialog.open();
        return dialog;
    }

    Component {
        id: aboutComponent
        AboutDialog {
            onMessageRequested: text => snackbar.show(text)
        }
    }

    Snackbar {
        id: snackbar
    }

    header: ToolBar {
        implicitHeight: 64
        Material.elevation: 0
        Material.background: Theme.topBarBackground
        Material.foreground: Theme.topBarForeground
        background: Rectangle { color: Theme.topBarBackground }

        Label {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * actions.width - 32)
            text: screen.title
            color: Theme.topBarForeground
            font.pixelSize: 22
            elide: Text.ElideRight
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter

            ToolButton {
                objectName: "aboutButton"
                Accessible.name: qsTr("À propos")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("À propos")
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    AppIcon {
                        anchors.centerIn: parent
                        name: "info"
                        color: Theme.topBarForeground
                    }
                }
                onClicked: screen._showAproposDialog()
            }
            ToolButton {
                objectName: "themeButton"
                // A moon while the light theme is chosen, a sun otherwise.
                readonly property bool lightChosen: ThemeController.mode === ThemeController.Light
                Accessible.name: lightChosen ? qsTr("Thème sombre") : qsTr("Thème clair")
                ToolTip.visible: hovered
                ToolTip.text: Accessible.name
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    AppIcon {
                        anchors.centerIn: parent
                        name: parent.parent.lightChosen ? "darkMode" : "lightMode"
                        color: Theme.topBarForeground
                    }
                }
                onClicked: ThemeController.requestToggle()
            }
        }
    }

    Flickable {
        id: flick
        objectName: "dashboardBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 0

            SectionHeading { text: qsTr("Vue d'ensemble") }

            // Counter grid: cells at most 200 wide, 16 apart, width 1.2 × height.
            Item {
                id: grid
                objectName: "counterGrid"
                Layout.fillWidth: true
                Layout.topMargin: 12
                readonly property int columns: Math.max(1, Math.ceil((width + 16) / (200 + 16)))
                readonly property real cellWidth: (width - 16 * (columns - 1)) / columns
                readonly property real cellHeight: cellWidth / 1.2
                readonly property int rows: Math.ceil(counters.count / columns)
                implicitHeight: rows * cellHeight + Math.max(0, rows - 1) * 16

                Repeater {
                    id: counters
                    model: stats.statEntries
                    delegate: StatCard {
                        required property var modelData
                        required property int index
                        x: (index % grid.columns) * (grid.cellWidth + 16)
                        y: Math.floor(index / grid.columns) * (grid.cellHeight + 16)
                        width: grid.cellWidth
                        height: grid.cellHeight
                        title: modelData.title
                        value: modelData.value
                        icon: modelData.icon
                        accent: modelData.accent
                    }
                }
            }

            SectionHeading {
                Layout.topMargin: 24
                text: qsTr("État des Maintenances")
            }
            MaintenanceStatusCard {
                objectName: "maintenanceCard"
                Layout.fillWidth: true
                Layout.topMargin: 12
                lateCount: stats.lateCount
                soonCount: stats.soonCount
            }

            SectionHeading {
                Layout.topMargin: 24
                text: qsTr("Répartition par Type")
            }
            TypeChartCard {
                objectName: "chartCard"
                Layout.fillWidth: true
                Layout.topMargin: 12
                shares: stats.typeShares
            }

            SectionHeading {
                Layout.topMargin: 24
                text: qsTr("Gestion")
            }
            Repeater {
                model: Routes.managementAreas
                delegate: NavigationCard {
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.topMargin: index === 0 ? 12 : 10
                    title: modelData.title
                    icon: modelData.icon
                    onClicked: screen.openArea(modelData.name)
                }
            }

            SectionHeading {
                Layout.topMargin: 24
                text: qsTr("Magasin")
            }
            NavigationCard {
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 10
                title: Routes.shopArea.title
                icon: Routes.shopArea.icon
                onClicked: screen.openArea(Routes.shopArea.name)
            }
        }
    }
}
