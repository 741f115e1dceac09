pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A filter with one value among many that are found by typing: the chip
// "Équipement : Tous" opens a popup with a search field, the entry
// `allText` (the filter off) and the entries that match, each with its
// detail ("Presse — Machine"), in the model's order. Up/Down move, Enter or
// a click takes an entry, Escape closes; a letter typed on the chip opens it
// with that letter searched. chosen(choiceIndex) when the user takes one,
// -1 for `allText`.
//
//   SearchChoiceChip {
//       label: "Équipement"; currentText: …; currentChoice: …
//       searchModel: ChoiceFilter { choices: … }     // roles choiceText, choiceDetail, choiceIndex
//       onChosen: (choiceIndex) => …
//   }
FilterChip {
    id: chip

    property string label
    property string allText: qsTr("Tous")
    // What the chip shows of the value chosen; "" when the filter is off.
    property string currentText
    // The position of the value chosen in the search model's choices; -1:
    // none (or not among them).
    property int currentChoice: -1
    // The entries matching its `search`, with count, choiceIndexAt(row)
    // and rowOfChoice(choiceIndex) (the screen support's ChoiceFilter).
    property QtObject searchModel: null
    property string toolTip
    readonly property alias popup: popup

    signal chosen(int choiceIndex)

    function _pick(choiceIndex: int) {
        popup.close();
        chip.chosen(choiceIndex);
    }

    // The entry under the keyboard: -1 is `allText`, then the rows found.
    function _move(row: int) {
        const last = chip.searchModel ? chip.searchModel.count - 1 : -1;
        popup.row = Math.max(-1, Math.min(row, last));
        if (popup.row >= 0)
            found.positionViewAtIndex(popup.row, ListView.Contain);
        else
            found.positionViewAtBeginning();
    }

    function _takeRow() {
        chip._pick(popup.row < 0 || !chip.searchModel ? -1 : chip.searchModel.choiceIndexAt(popup.row));
    }

    maximumTextWidth: 320
    checked: chip.currentText !== ""
    text: chip.label + " : " + (chip.currentText === "" ? chip.allText : chip.currentText)
    Accessible.role: Accessible.ComboBox
    onClicked: popup.open()

    ToolTip.visible: chip.toolTip !== "" && chip.hovered && !popup.visible
    ToolTip.text: chip.toolTip
    ToolTip.delay: 600

    // A letter typed on the chip starts a search.
    Keys.onPressed: (event) => {
        if (chip.searchModel && !popup.visible && event.text.length > 0 && event.text.trim() !== ""
                && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            popup.open();
            chip.searchModel.search = event.text;
            // The next letters go to the search at once, before the popup
            // has finished opening.
            searchField.forceActiveFocus();
            searchField.cursorPosition = searchField.length;
            event.accepted = true;
        }
    }

    // The entries found change with each letter typed.
    Connections {
        target: chip.searchModel
        enabled: popup.visible
        function onModelReset() {
            popup._followSearch();
        }
    }

    Popup {
        id: popup
        objectName: "choicePopup"

        // The entry under the keyboard (see _move).
        property int row: -1

        y: chip.height + Theme.spacingXs
        width: Math.max(chip.width, 360)
        margins: Theme.spacingS
        padding: 0
        topPadding: Theme.spacingS
        bottomPadding: Theme.spacingS
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        // Without a search the entry chosen is under the keyboard; with one,
        // the first entry found.
        function _followSearch() {
            if (!chip.searchModel)
                chip._move(-1);
            else if (chip.searchModel.search.trim() !== "")
                chip._move(chip.searchModel.count > 0 ? 0 : -1);
            else
                chip._move(chip.currentChoice >= 0 ? chip.searchModel.rowOfChoice(chip.currentChoice) : -1);
        }

        onOpened: {
            searchField.forceActiveFocus();
            popup._followSearch();
        }
        onClosed: {
            if (chip.searchModel)
                chip.searchModel.search = "";
            chip.forceActiveFocus();
        }

        contentItem: Column {
            spacing: Theme.spacingXs

            TextField {
                id: searchField
                objectName: "choiceSearch"
                x: Theme.spacingS
                width: parent.width - 2 * Theme.spacingS
                placeholderText: qsTr("Rechercher")
                selectByMouse: true
                text: chip.searchModel ? chip.searchModel.search : ""
                onTextEdited: {
                    if (chip.searchModel)
                        chip.searchModel.search = searchField.text;
                }
                // Escape closes the popup, not the screen.
                Keys.onShortcutOverride: (event) => {
                    if (event.key === Qt.Key_Escape)
                        event.accepted = true;
                }
                Keys.onEscapePressed: popup.close()
                Keys.onDownPressed: chip._move(popup.row + 1)
                Keys.onUpPressed: chip._move(popup.row - 1)
                Keys.onReturnPressed: chip._takeRow()
                Keys.onEnterPressed: chip._takeRow()
            }

            ItemDelegate {
                id: allEntry
                objectName: "choice_all"
                width: parent.width
                highlighted: popup.row === -1
                onClicked: chip._pick(-1)
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: chip.allText
                    color: chip.currentChoice < 0 && chip.currentText === "" ? Theme.primary : Theme.onSurface
                    font.pixelSize: Theme.fontBodyLarge
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: allEntry.highlighted || allEntry.hovered
                           ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                           : "transparent"
                }
            }

            ListView {
                id: found
                objectName: "choiceList"
                width: parent.width
                clip: true
                implicitHeight: Math.min(contentHeight, 280)
                height: implicitHeight
                model: popup.visible ? chip.searchModel : null
                boundsBehavior: Flickable.StopAtBounds
                ScrollIndicator.vertical: ScrollIndicator {}
                delegate: ItemDelegate {
                    id: entry
                    objectName: "choiceEntry"
                    required property int index
                    required property string choiceText
                    required property string choiceDetail
                    required property int choiceIndex
                    width: ListView.view.width
                    highlighted: entry.index === popup.row
                    onClicked: chip._pick(entry.choiceIndex)
                    contentItem: Row {
                        spacing: Theme.spacingS
                        Label {
                            textFormat: Text.PlainText
                            text: entry.choiceText
                            color: entry.choiceIndex === chip.currentChoice ? Theme.primary : Theme.onSurface
                            font.pixelSize: Theme.fontBodyLarge
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            width: Math.min(implicitWidth, entry.availableWidth * 0.65)
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: entry.choiceDetail === "" ? "" : "— " + entry.choiceDetail
                            color: Theme.onSurfaceVariant
                            font.pixelSize: Theme.fontBodyMedium
                            elide: Text.ElideRight
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            width: Math.max(0, entry.availableWidth * 0.35 - Theme.spacingS)
                        }
                    }
                    background: Rectangle {
                        color: entry.highlighted || entry.hovered
                               ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                               : "transparent"
                    }
                }
            }

            Label {
                objectName: "noChoice"
                visible: chip.searchModel !== null && chip.searchModel.count === 0 && searchField.text !== ""
                leftPadding: Theme.spacingL
                topPadding: Theme.spacingS
                bottomPadding: Theme.spacingS
                textFormat: Text.PlainText
                text: qsTr("Aucun résultat")
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodyMedium
            }
        }

        background: Rectangle {
            radius: Theme.radiusS
            color: Theme.cardColor
            border.width: 1
            border.color: Theme.outlineVariant
        }
    }
}
