pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.lottieqt
import Ornavel
import Ornavel.Components
import Ornavel.About

// The maker's card: the looping animation, the round portrait framed by the
// half circle, the maker's name and link, and "Fermer". It keeps nothing
// between openings. Messages for the user go out through messageRequested()
// so that they outlive the dialog.
Popup {
    id: dialog

    objectName: "aboutDialog"

    signal messageRequested(string text)

    // False as soon as closing starts (visible stays true while the dialog
    // fades out).
    property bool shown: false
    onAboutToShow: shown = true
    onAboutToHide: shown = false

    anchors.centerIn: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: closeButton.forceActiveFocus(Qt.PopupFocusReason)

    // The maker's card keeps its own corner radius of 20.
    background: DialogSurface {
        radius: 20
    }
    Overlay.modal: DialogScrim {}

    MakerLink {
        id: makerLink
        // Told only while the dialog is still on screen.
        onOpenFailed: {
            if (dialog.shown)
                dialog.messageRequested(qsTr("Impossible d'ouvrir le lien"));
        }
    }

    ShortcutsDialog {
        id: shortcuts
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            id: cardArea
            Layout.preferredWidth: 300
            Layout.preferredHeight: 323

            LottieAnimation {
                objectName: "aboutAnimation"
                x: 0
                y: 0
                width: 300
                height: 300
                source: "qrc:/assets/blob_lottie.json"
                loops: LottieAnimation.Infinite
                autoPlay: true
            }

            CircularImage {
                objectName: "aboutPortrait"
                x: (cardArea.width - width) / 2
                y: 40
                width: 220
                height: 220
                margin: 10
                source: "qrc:/assets/Lunod-portrait-petit-Alpha.png"
            }

            // A 320 × 160 drawing area at (40, 80); the item is taller so that
            // the lower part of the arc, below 160, is not cut off.
            HalfCircle {
                x: 40
                y: 80
                width: 320
                height: 190
            }

            Column {
                x: (cardArea.width - width) / 2
                y: 270

                Label {
                    objectName: "makerName"
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: makerLink.makerName
                    font.family: "Inter"
                    font.pixelSize: Theme.fontHeadlineSmall
                    font.weight: Font.Normal
                    // Black on the light dialog; on the dark one black would
                    // vanish, so the name takes the theme's text colour.
                    color: Theme.dark ? Theme.onSurface : "black"
                }
                Label {
                    objectName: "makerLinkText"
                    textFormat: Text.PlainText
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: makerLink.linkText
                    color: "#2196F3"
                    font.pixelSize: Theme.fontTitleMedium
                    font.underline: true

                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: makerLink.open() }
                }
            }
        }

        AppButton {
            objectName: "shortcutsButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Theme.spacingS
            kind: "text"
            text: qsTr("Raccourcis clavier")
            onClicked: shortcuts.open()
        }

        AppButton {
            id: closeButton
            objectName: "closeButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            kind: "tonal"
            text: qsTr("Fermer")
            leftPadding: 16
            contentItem: Row {
                spacing: Theme.spacingS
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exit_to_app"
                    size: 18
                    color: closeButton.contentColor
                }
                Label {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: closeButton.text
                    color: closeButton.contentColor
                    font: closeButton.font
                }
            }
            onClicked: dialog.close()
        }
    }
}
