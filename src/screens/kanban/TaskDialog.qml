pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Kanban

// The task dialog over the board: title, description, due date and colour of
// a new or existing task, with "Annuler", "Supprimer" (existing task) and
// "Ajouter"/"Modifier". The working values live in `editor`; the due date's
// picker is its field's; the colour chooser and the delete question are the
// board's, asked for through the signals.
Dialog {
    id: dialog

    required property TaskEditor editor

    signal colorRequested()
    signal deleteRequested()

    function selectDate() {
        dateRow.open();
    }

    function submit() {
        if (dialog.editor.submit())
            dialog.close();
    }

    objectName: "taskDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 2 * Theme.spacingXl : 480)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingXl
    topPadding: Theme.spacingL
    title: dialog.editor.dialogTitle
    Material.elevation: 6

    onOpened: titleField.input.forceActiveFocus(Qt.PopupFocusReason)

    Overlay.modal: DialogScrim {}

    // Ctrl+S saves as the button does; the window's own keys wait while
    // the dialog is open.
    Shortcut {
        sequences: KeyContract.sequences("save")
        enabled: dialog.opened
        onActivated: dialog.submit()
    }

    background: DialogSurface {
        elevation: dialog.Material.elevation
    }

    header: Label {
        objectName: "dialogTitle"
        textFormat: Text.PlainText
        text: dialog.title
        topPadding: Theme.spacingXl
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        color: Theme.onSurface
        font.pixelSize: Theme.fontHeadlineSmall
        elide: Text.ElideRight
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingL

        OutlinedTextField {
            id: titleField
            objectName: "titleField"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            label: qsTr("Titre")
            surfaceColor: Theme.cardColor
            text: dialog.editor.title
            onTextChanged: dialog.editor.title = titleField.text
            KeyNavigation.tab: descriptionInput
            onAccepted: dialog.submit()
        }

        // Three lines high, line breaks allowed; Ctrl+Enter saves.
        Item {
            id: descriptionField
            objectName: "descriptionField"
            Layout.fillWidth: true
            implicitHeight: descriptionScroller.height + 2 * Theme.spacingM

            Rectangle {
                anchors.fill: parent
                radius: Theme.radiusS
                color: "transparent"
                border.width: descriptionInput.activeFocus ? 2 : 1
                border.color: descriptionInput.activeFocus ? Theme.primary : Theme.outline
            }
            Label {
                textFormat: Text.PlainText
                x: Theme.spacingM
                y: -height / 2
                leftPadding: Theme.spacingXs
                rightPadding: Theme.spacingXs
                text: qsTr("Description")
                color: descriptionInput.activeFocus ? Theme.primary : Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodySmall
                background: Rectangle { color: Theme.cardColor }
            }
            // Three lines high; a longer text scrolls inside them.
            ScrollView {
                id: descriptionScroller
                x: Theme.spacingL
                y: Theme.spacingM
                width: parent.width - 2 * Theme.spacingL
                height: 3 * fontMetrics.lineSpacing
                clip: true

                TextArea {
                    id: descriptionInput
                    objectName: "input"
                    padding: 0
                    topPadding: 0
                    bottomPadding: 0
                    background: null
                    color: Theme.onSurface
                    font.pixelSize: Theme.fontBodyLarge
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    text: dialog.editor.description
                    onTextChanged: dialog.editor.description = descriptionInput.text
                    Accessible.name: qsTr("Description")
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: dateRow
                    KeyNavigation.backtab: titleField.input
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                && (event.modifiers & Qt.ControlModifier)) {
                            event.accepted = true;
                            dialog.submit();
                        }
                    }
                    FontMetrics {
                        id: fontMetrics
                        font: descriptionInput.font
                    }
                }
            }
        }

        // The due date: a click, Enter or Space opens its picker, from today
        // on (the editor's range).
        DateField {
            id: dateRow
            objectName: "dueRow"
            Layout.fillWidth: true
            flat: true
            text: dialog.editor.dueText
            lineText.objectName: "dueText"
            day: dialog.editor.pickerDay
            firstDay: dialog.editor.firstDay
            lastDay: dialog.editor.lastDay
            KeyNavigation.tab: colorButton
            onPicked: isoDay => dialog.editor.pickDate(isoDay)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            Label {
                textFormat: Text.PlainText
                text: qsTr("Couleur de la tâche:")
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
            }
            // The chosen colour; a click, Enter or Space opens the chooser.
            Rectangle {
                id: colorButton
                objectName: "colorButton"
                implicitWidth: 30
                implicitHeight: 30
                radius: width / 2
                color: dialog.editor.color
                border.width: colorButton.activeFocus ? 3 : 1
                border.color: colorButton.activeFocus ? Theme.primary : Theme.outlineVariant
                activeFocusOnTab: true
                KeyNavigation.tab: cancelButton
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Choisir une couleur")
                ToolTip.visible: colorArea.containsMouse
                ToolTip.text: qsTr("Choisir une couleur")
                ToolTip.delay: 500
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true;
                        dialog.colorRequested();
                    }
                }
                MouseArea {
                    id: colorArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: dialog.colorRequested()
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + Theme.spacingXl
        RowLayout {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingXl
            anchors.top: parent.top
            spacing: Theme.spacingS

            AppButton {
                id: cancelButton
                objectName: "taskCancelButton"
                kind: "text"
                text: qsTr("Annuler")
                KeyNavigation.tab: dialog.editor.editMode ? deleteButton : saveButton
                onClicked: dialog.close()
            }
            AppButton {
                id: deleteButton
                objectName: "taskDeleteButton"
                visible: dialog.editor.editMode
                kind: "text"
                text: qsTr("Supprimer")
                tint: Theme.destructiveText
                KeyNavigation.tab: saveButton
                onClicked: dialog.deleteRequested()
            }
            AppButton {
                id: saveButton
                objectName: "taskSaveButton"
                kind: "filled"
                text: dialog.editor.saveText
                KeyNavigation.tab: titleField.input
                onClicked: dialog.submit()
            }
        }
    }
}
