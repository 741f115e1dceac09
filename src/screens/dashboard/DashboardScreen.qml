pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard
import Ornavel.About
import Ornavel.Backup
import Ornavel.Trends

// The home screen: counters, maintenance states, the chart by type and the
// way to every other area. It stays at the bottom of the stack and rebuilds
// its figures on every notification of the data service.
ScreenPage {
    id: screen

    objectName: "dashboardScreen"
    title: Routes.title("dashboard")
    centerTitle: true

    // The register the figures come from; null shows an empty register.
    property QtObject dataService: VessaService

    DashboardStats {
        id: stats
        service: screen.dataService
    }

    // The maintenance states and the trends' months move with the date:
    // recount on each return.
    StackView.onActivated: {
        stats.rebuild();
        trendsSection.view.refresh();
    }

    // Once per start, when maintenances are late: a message whose action
    // lists them.
    function _tellLateMaintenances() {
        const notice = stats.takeLateNotice();
        if (notice !== "")
            Messages.showWithAction(notice, qsTr("Afficher"),
                                    () => screen.openRoute("equipements", { statusFilter: 2 }));
    }
    Component.onCompleted: screen._tellLateMaintenances()
    Connections {
        target: screen.dataService
        ignoreUnknownSignals: true
        function onReadyChanged() { screen._tellLateMaintenances(); }
    }

    // Pushes the screen of an area (a route's name); one that is not built
    // yet opens as an empty page with the area's title.
    function openArea(name) {
        screen.openRoute(name, {});
    }

    keyActions: ({ about: screen._showAproposDialog })

    function _showSettingsDialog() {
        const dialog = settingsComponent.createObject(Overlay.overlay, { dataService: screen.dataService });
        dialog.closed.connect(dialog.destroy);
        dialog.open();
        return dialog;
    }

    function _showAproposDialog() {
        const dialog = aboutComponent.createObject(Overlay.overlay);
        dialog.closed.connect(dialog.destroy);
        dialog.open();
        return dialog;
    }

    // Backup and restore of the whole register, from the title bar's menu.
    BackupController {
        id: backup
        objectName: "backupController"
        service: screen.dataService
        onMessageRequested: text => Messages.show(text)
        onRestoreConfirmationRequested: restoreConfirm.open()
    }

    ProgressDialog {
        objectName: "backupProgressDialog"
        title: qsTr("Sauvegarde et restauration")
        visible: backup.cancellable
        progress: backup.progress
        onCancelRequested: backup.cancel()
    }

    ConfirmDialog {
        id: restoreConfirm
        objectName: "restoreConfirmDialog"
        title: qsTr("Restaurer une sauvegarde ?")
        message: backup.confirmationText
        confirmText: qsTr("Restaurer")
        onConfirmed: backup.confirmRestore()
        onCancelled: backup.cancelRestore()
        onDismissed: backup.cancelRestore()
    }

    Component {
        id: settingsComponent
        SettingsDialog {
            onMessageRequested: text => Messages.show(text)
        }
    }

    Component {
        id: aboutComponent
        AboutDialog {
            onMessageRequested: text => Messages.show(text)
        }
    }

    actions: [
        IconButton {
            id: dataButton
            objectName: "dataMenuButton"
            iconName: "settings_backup_restore"
            toolTip: qsTr("Sauvegarde et restauration")
            iconColor: Theme.topBarForeground
            enabled: !backup.busy
            onClicked: {
                AutoBackup.refresh();
                dataMenu.popup(dataButton, 0, dataButton.height);
            }

            Menu {
                id: dataMenu
                objectName: "dataMenu"
                // As wide as its longest item: the default width cuts the texts.
                width: {
                    let widest = 0;
                    for (let i = 0; i < count; ++i) {
                        const item = itemAt(i);
                        widest = Math.max(widest, item.implicitWidth);
                    }
                    return widest + leftPadding + rightPadding;
                }
                MenuItem {
                    objectName: "backupItem"
                    text: qsTr("Sauvegarder les données…")
                    onTriggered: backup.backup()
                }
                MenuItem {
                    objectName: "restoreItem"
                    text: qsTr("Restaurer une sauvegarde…")
                    onTriggered: backup.chooseRestore()
                }
                MenuSeparator {}
                // The daily automatic backup: when it last ran; opens its folder.
                MenuItem {
                    objectName: "lastBackupItem"
                    text: AutoBackup.lastBackupText
                    onTriggered: AutoBackup.openFolder()
                }
            }
        },
        IconButton {
            objectName: "settingsButton"
            iconName: "settings"
            toolTip: qsTr("Paramètres")
            iconColor: Theme.topBarForeground
            onClicked: screen._showSettingsDialog()
        },
        IconButton {
            objectName: "aboutButton"
            iconName: "info"
            toolTip: qsTr("À propos")
            iconColor: Theme.topBarForeground
            onClicked: screen._showAproposDialog()
        },
        IconButton {
            objectName: "themeButton"
            // A moon while the light theme is chosen, a sun otherwise.
            readonly property bool lightChosen: ThemeController.mode === ThemeController.Light
            iconName: lightChosen ? "dark_mode" : "light_mode"
            toolTip: lightChosen ? qsTr("Thème sombre") : qsTr("Thème clair")
            iconColor: Theme.topBarForeground
            onClicked: ThemeController.requestToggle()
        }
    ]

    Flickable {
        id: flick
        objectName: "dashboardBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight + 2 * Theme.spacingL
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: Theme.spacingL
            y: Theme.spacingL
            width: flick.width - 2 * Theme.spacingL
            spacing: 0

            SectionHeading { text: qsTr("Vue d'ensemble") }

            // Counter grid: cells at most 200 wide, 16 apart, width 1.2 × height.
            Item {
                id: grid
                objectName: "counterGrid"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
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
                Layout.topMargin: Theme.spacingXl
                text: qsTr("État des Maintenances")
            }
            MaintenanceStatusCard {
                objectName: "maintenanceCard"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                lateCount: stats.lateCount
                soonCount: stats.soonCount
            }

            SectionHeading {
                Layout.topMargin: Theme.spacingXl
                text: qsTr("À venir")
            }
            UpcomingMaintenanceCard {
                objectName: "upcomingCard"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                dataService: screen.dataService
                onRecordRequested: id => screen.openRoute("interventionForm",
                                                          { equipementId: id, interventionType: "Préventive" })
                onPlanRequested: subject => screen.openRoute("reservationForm", { proposedSubject: subject })
            }

            SectionHeading {
                Layout.topMargin: Theme.spacingXl
                text: qsTr("Répartition par Type")
            }
            TypeChartCard {
                objectName: "chartCard"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                shares: stats.typeShares
            }

            TrendsSection {
                id: trendsSection
                objectName: "trendsSection"
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingXl
                dataService: screen.dataService
                onEquipementRequested: id => screen.openRoute("equipementDetail", { equipementId: id })
            }

            SectionHeading {
                Layout.topMargin: Theme.spacingXl
                text: qsTr("Gestion")
            }
            Repeater {
                model: Routes.managementAreas
                delegate: NavigationCard {
                    required property var modelData
                    required property int index
                    objectName: "area-" + modelData.name
                    Layout.fillWidth: true
                    Layout.topMargin: index === 0 ? Theme.spacingM : 10
                    title: modelData.title
                    iconName: modelData.icon
                    onClicked: screen.openArea(modelData.name)
                }
            }

            SectionHeading {
                Layout.topMargin: Theme.spacingXl
                text: qsTr("Magasin")
            }
            NavigationCard {
                objectName: "area-" + Routes.shopArea.name
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingM
                Layout.bottomMargin: 10
                title: Routes.shopArea.title
                iconName: Routes.shopArea.icon
                onClicked: screen.openArea(Routes.shopArea.name)
            }
        }
    }
}
