pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Splash

// The first screen of every start: the round logo bouncing over black while
// the data service opens the register and the theme preference is loaded;
// then the logo fades and the dashboard takes the screen's place. If start-up
// fails, the screen says what went wrong, where the data are, and offers to
// quit.
Page {
    id: screen

    objectName: "splashScreen"

    // Off: the screen only shows the moving logo (screenshots of the screen).
    property bool runStartup: true
    // The start-up's phases and waits, for the shell's start-up timing.
    readonly property SplashController startupController: controller

    background: Rectangle { color: "black" }

    SplashController {
        id: controller
        area: Qt.size(screen.width, screen.height)
        // By address, so that the stack creates the dashboard in its own
        // context: one made from a component of this screen would lose its
        // bindings and handlers when this screen is destroyed.
        onFinished: {
            const view = screen.StackView.view;
            if (view)
                view.replace(screen, Routes.url("dashboard"));
        }
    }

    Component.onCompleted: {
        controller.sequence = Startup;
        controller.start();
    }
    Component.onDestruction: controller.dispose()
    StackView.onRemoved: controller.dispose()

    // The sequence starts once the first frame is on screen.
    Connections {
        id: firstFrame
        target: screen.Window.window
        enabled: screen.runStartup
        function onFrameSwapped() {
            firstFrame.enabled = false;
            controller.beginInitialisation();
        }
    }

    CircularImage {
        objectName: "splashLogo"
        x: controller.leftPosition
        y: controller.topPosition
        width: controller.logoSize
        height: controller.logoSize
        source: "qrc:/assets/logo2_1024.jpg"
        visible: controller.phase !== SplashController.Failed
        opacity: controller.logoVisible ? 1 : 0

        Behavior on x { NumberAnimation { duration: 14 } }
        Behavior on y { NumberAnimation { duration: 14 } }
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    // Start-up failed: what happened, where the files are, and a way out, on a
    // card in the current look.
    DialogSurface {
        objectName: "startupFailure"
        visible: controller.phase === SplashController.Failed
        anchors.centerIn: parent
        width: Math.min(560, screen.width - 2 * Theme.spacingXl)
        height: failureColumn.implicitHeight + 2 * Theme.spacingXl
        border.color: Theme.outlineVariant

        ColumnLayout {
            id: failureColumn
            anchors.fill: parent
            anchors.margins: Theme.spacingXl
            spacing: Theme.spacingM

            RowLayout {
                spacing: Theme.spacingM
                AppIcon {
                    name: "error"
                    size: 28
                    color: Theme.error
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Impossible de démarrer l'application")
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontTitleLarge
                    wrapMode: Text.Wrap
                }
            }
            Label {
                objectName: "failureMessage"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: controller.errorMessage + " " + controller.explanation
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyMedium
                wrapMode: Text.Wrap
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                // No folder in team mode: the records are on the server.
                visible: controller.dataFolder.length > 0
                text: qsTr("Les fichiers de données se trouvent dans le dossier :")
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyMedium
                wrapMode: Text.Wrap
            }
            TextEdit {
                objectName: "failureFolder"
                visible: controller.dataFolder.length > 0
                Layout.fillWidth: true
                text: controller.dataFolder
                readOnly: true
                selectByMouse: true
                color: Theme.onSurface
                font.family: "monospace"
                font.pixelSize: Theme.fontBodySmall
                wrapMode: TextEdit.WrapAnywhere
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Détail : %1").arg(controller.errorDetail)
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodySmall
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Theme.spacingS
                spacing: Theme.spacingS
                // Team mode from the settings can be turned off from here.
                AppButton {
                    objectName: "leaveTeamModeButton"
                    visible: controller.teamModeFailure
                    kind: "text"
                    text: qsTr("Travailler sur ce poste")
                    onClicked: controller.turnOffTeamMode(ThemeController.settingsFile)
                }
                AppButton {
                    objectName: "quitButton"
                    kind: "filled"
                    text: qsTr("Quitter")
                    onClicked: Qt.quit()
                }
            }
        }
    }
}
