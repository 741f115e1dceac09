pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// A drop-down selector with the outlined look of OutlinedTextField: label on
// the outline, optional leading icon, errorText under it. activated(index)
// when the user picks an entry.
//
//   OutlinedComboBox {
//       label: "Équipement"; leadingIcon: "precision_manufacturing"
//       model: equipements; textRole: "nom"; valueRole: "id"
//   }
//
// With `detailRole`, each entry shows a second text beside its own (the
// equipment's type). With a `searchModel` (the entries that match its
// `search`, roles choiceText, choiceDetail and choiceIndex: ChoiceFilter), the list opens
// with a search field, and typing on the closed selector opens it with the
// letters typed; without a search it lists every entry in the model's order.
FocusScope {
    id: field

    property string label
    property string leadingIcon
    property alias model: combo.model
    property alias textRole: combo.textRole
    property alias valueRole: combo.valueRole
    property alias currentIndex: combo.currentIndex
    readonly property alias currentValue: combo.currentValue
    readonly property alias currentText: combo.currentText
    property string errorText
    property alias surfaceColor: frame.surfaceColor
    property alias combo: combo
    property string detailRole
    property QtObject searchModel: null

    signal activated(int index)

    // The detail of the entry at `index` of an array model.
    function _detailAt(index: int): string {
        if (field.detailRole === "" || index < 0 || !Array.isArray(combo.model) || index >= combo.model.length)
            return "";
        return combo.model[index][field.detailRole] ?? "";
    }

    function _pick(choiceIndex: int) {
        combo.popup.close();
        if (choiceIndex < 0)
            return;
        combo.currentIndex = choiceIndex;
        field.activated(choiceIndex);
    }

    implicitWidth: 280
    implicitHeight: frame.implicitHeight + (errorLabel.visible ? errorLabel.implicitHeight : 0)

    FieldFrame {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        label: field.label
        leadingIcon: field.leadingIcon
        focused: combo.activeFocus || combo.popup.visible
        filled: combo.displayText !== ""
        error: field.errorText !== ""
    }

    ComboBox {
        id: combo
        objectName: "combo"
        focus: true
        anchors.fill: frame
        leftPadding: frame.contentX
        rightPadding: Theme.spacingL + 24
        topPadding: 0
        bottomPadding: 0
        topInset: 0
        bottomInset: 0
        Accessible.name: field.label
        Accessible.description: field.errorText

        background: Item {}
        displayText: field._detailAt(combo.currentIndex) === "" ? combo.currentText
                     : combo.currentText + " — " + field._detailAt(combo.currentIndex)
        // A letter typed on the closed selector starts a search.
        Keys.onPressed: (event) => {
            if (field.searchModel && !combo.popup.visible && event.text.length > 0
                    && event.text.trim() !== "" && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
                field.searchModel.search = event.text;
                combo.popup.open();
                // The next letters go to the search at once, before the list has
                // finished opening.
                searchField.forceActiveFocus();
                searchField.cursorPosition = searchField.length;
                event.accepted = true;
            }
        }
        contentItem: Label {
            textFormat: Text.PlainText
            text: combo.displayText
            color: Theme.onSurface
            font.pixelSize: Theme.fontBodyLarge
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: AppIcon {
            x: combo.width - width - Theme.spacingM
            y: (combo.height - height) / 2
            name: combo.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
            color: Theme.onSurfaceVariant
        }
        onActivated: index => field.activated(index)

        // A list under the field in the theme's colours (the style's own
        // opens over the field and needs shader effects for its background).
        delegate: ItemDelegate {
            id: entry
            required property var model
            required property int index
            width: ListView.view ? ListView.view.width : combo.width
            highlighted: combo.highlightedIndex === entry.index
            contentItem: Label {
                textFormat: Text.PlainText
                text: (combo.textRole
                       ? (Array.isArray(combo.model) ? entry.model.modelData[combo.textRole] : entry.model[combo.textRole])
                       : entry.model.modelData)
                      + (field._detailAt(entry.index) === "" ? "" : " — " + field._detailAt(entry.index))
                color: entry.index === combo.currentIndex ? Theme.primary : Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: entry.highlighted || entry.hovered ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g,
                                                                    Theme.onSurface.b, 0.08)
                                                          : "transparent"
            }
        }

        popup: Popup {
            y: combo.height + Theme.spacingXs
            width: combo.width
            implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 360)
            padding: 0
            topPadding: Theme.spacingS
            bottomPadding: Theme.spacingS

            onOpened: {
                if (!field.searchModel)
                    return;
                searchField.forceActiveFocus();
                searchField.cursorPosition = searchField.length;
                // As the plain list does: the entry chosen is current, and the
                // first Down goes to the first entry when none is chosen.
                found.currentIndex = searchField.text !== "" ? 0 : field.searchModel.rowOfChoice(combo.currentIndex);
                found.positionViewAtIndex(found.currentIndex, ListView.Contain);
            }
            onClosed: {
                if (field.searchModel)
                    field.searchModel.search = "";
            }

            contentItem: Column {
                spacing: Theme.spacingXs

                TextField {
                    id: searchField
                    objectName: "choiceSearch"
                    visible: field.searchModel !== null
                    x: Theme.spacingS
                    width: parent.width - 2 * Theme.spacingS
                    placeholderText: qsTr("Rechercher")
                    selectByMouse: true
                    text: field.searchModel ? field.searchModel.search : ""
                    onTextEdited: {
                        field.searchModel.search = searchField.text;
                        found.currentIndex = 0;
                    }
                    Keys.onShortcutOverride: (event) => {
                        if (event.key === Qt.Key_Escape)
                            event.accepted = true;
                    }
                    Keys.onEscapePressed: combo.popup.close()
                    Keys.onDownPressed: found.incrementCurrentIndex()
                    Keys.onUpPressed: found.decrementCurrentIndex()
                    Keys.onReturnPressed: field._pick(field.searchModel.choiceIndexAt(found.currentIndex))
                    Keys.onEnterPressed: field._pick(field.searchModel.choiceIndexAt(found.currentIndex))
                }

                ListView {
                    id: plainList
                    visible: field.searchModel === null
                    width: parent.width
                    clip: true
                    implicitHeight: contentHeight
                    height: Math.min(implicitHeight, 320)
                    model: combo.popup.visible && !field.searchModel ? combo.delegateModel : null
                    currentIndex: combo.highlightedIndex
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollIndicator.vertical: ScrollIndicator {}
                }

                ListView {
                    id: found
                    objectName: "choiceList"
                    visible: field.searchModel !== null
                    width: parent.width
                    clip: true
                    implicitHeight: Math.min(contentHeight, 280)
                    height: implicitHeight
                    model: combo.popup.visible && field.searchModel ? field.searchModel : null
                    boundsBehavior: Flickable.StopAtBounds
                    highlightMoveDuration: 0
                    ScrollIndicator.vertical: ScrollIndicator {}
                    delegate: ItemDelegate {
                        id: choice
                        required property int index
                        required property string choiceText
                        required property string choiceDetail
                        required property int choiceIndex
                        width: ListView.view.width
                        highlighted: ListView.isCurrentItem
                        onClicked: field._pick(choice.choiceIndex)
                        contentItem: Row {
                            spacing: Theme.spacingS
                            Label {
                                textFormat: Text.PlainText
                                text: choice.choiceText
                                color: choice.choiceIndex === combo.currentIndex ? Theme.primary : Theme.onSurface
                                font.pixelSize: Theme.fontBodyLarge
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                                width: Math.min(implicitWidth, choice.availableWidth * 0.65)
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: choice.choiceDetail
                                color: Theme.onSurfaceVariant
                                font.pixelSize: Theme.fontBodyMedium
                                elide: Text.ElideRight
                                height: parent.height
                                verticalAlignment: Text.AlignVCenter
                                width: Math.max(0, choice.availableWidth * 0.35 - Theme.spacingS)
                            }
                        }
                        background: Rectangle {
                            color: choice.highlighted || choice.hovered
                                   ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.08)
                                   : "transparent"
                        }
                    }
                }

                Label {
                    objectName: "noChoice"
                    visible: field.searchModel !== null && field.searchModel.count === 0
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

    Label {
        id: errorLabel
        objectName: "errorText"
        textFormat: Text.PlainText
        anchors.top: frame.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: field.errorText !== ""
        topPadding: Theme.spacingXs
        leftPadding: Theme.spacingL
        rightPadding: Theme.spacingL
        text: field.errorText
        color: Theme.error
        font.pixelSize: Theme.fontBodySmall
        wrapMode: Text.Wrap
    }
}
