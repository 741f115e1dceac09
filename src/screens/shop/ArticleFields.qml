pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Shop

// The eight fields of an article, bound to an ArticleForm: each keystroke
// goes to the form, whose setter filters it, and the field takes the
// filtered text back. Enter in the comment (without Shift) submits.
ColumnLayout {
    id: fields

    required property ArticleForm form
    property color surfaceColor: Theme.background
    // The item Tab reaches after the comment, and Backtab before the category.
    property Item nextItem
    readonly property Item firstItem: categoryField.combo
    readonly property Item lastItem: commentField

    signal submitted()

    spacing: Theme.spacingL

    // A text field kept equal to one of the form's properties. No binding:
    // the field writes the form and takes the filtered text back, which a
    // binding would see as a loop.
    component FormField: OutlinedTextField {
        id: formField
        required property string formProperty
        function _pull() {
            const kept = fields.form[formField.formProperty];
            if (formField.text !== kept)
                formField.text = kept;
        }
        Layout.fillWidth: true
        surfaceColor: fields.surfaceColor
        Component.onCompleted: formField._pull()
        onTextChanged: {
            if (fields.form[formField.formProperty] !== text)
                fields.form[formField.formProperty] = text;
            formField._pull();
        }
        Connections {
            target: fields.form
            function onFieldsChanged() {
                formField._pull();
            }
        }
    }

    OutlinedComboBox {
        id: categoryField
        objectName: "categoryField"
        Layout.fillWidth: true
        label: qsTr("Sélectionnez une catégorie")
        leadingIcon: "category"
        surfaceColor: fields.surfaceColor
        model: fields.form.categories
        currentIndex: fields.form.categoryIndex
        onModelChanged: currentIndex = Qt.binding(() => fields.form.categoryIndex)
        errorText: fields.form.categoryError
        onActivated: index => fields.form.categoryIndex = index
        Connections {
            target: fields.form
            function onCategoryChanged() {
                categoryField.currentIndex = fields.form.categoryIndex;
            }
        }
        KeyNavigation.tab: codeField.input
        KeyNavigation.backtab: fields.nextItem
    }

    FormField {
        id: codeField
        objectName: "codeField"
        formProperty: "code"
        label: qsTr("Code Article")
        leadingIcon: "qr_code"
        errorText: fields.form.codeError
        KeyNavigation.tab: stockInitialField.input
        KeyNavigation.backtab: categoryField.combo
    }
    FormField {
        id: stockInitialField
        objectName: "stockInitialField"
        formProperty: "stockInitial"
        label: qsTr("Stock Initial")
        leadingIcon: "inventory"
        input.inputMethodHints: Qt.ImhDigitsOnly
        errorText: fields.form.stockInitialError
        KeyNavigation.tab: stockMiniField.input
        KeyNavigation.backtab: codeField.input
    }
    FormField {
        id: stockMiniField
        objectName: "stockMiniField"
        formProperty: "stockMini"
        label: qsTr("Stock Minimum")
        leadingIcon: "arrow_downward"
        input.inputMethodHints: Qt.ImhDigitsOnly
        errorText: fields.form.stockMiniError
        KeyNavigation.tab: stockMaxiField.input
        KeyNavigation.backtab: stockInitialField.input
    }
    FormField {
        id: stockMaxiField
        objectName: "stockMaxiField"
        formProperty: "stockMaxi"
        label: qsTr("Stock Maximum")
        leadingIcon: "arrow_upward"
        input.inputMethodHints: Qt.ImhDigitsOnly
        errorText: fields.form.stockMaxiError
        KeyNavigation.tab: pointCommandeField.input
        KeyNavigation.backtab: stockMiniField.input
    }
    FormField {
        id: pointCommandeField
        objectName: "pointCommandeField"
        formProperty: "pointCommande"
        label: qsTr("Point de Commande")
        leadingIcon: "shopping_cart"
        input.inputMethodHints: Qt.ImhDigitsOnly
        errorText: fields.form.pointCommandeError
        KeyNavigation.tab: prixField.input
        KeyNavigation.backtab: stockMaxiField.input
    }
    FormField {
        id: prixField
        objectName: "prixField"
        formProperty: "prixUnitaire"
        label: qsTr("Prix Unitaire (€)")
        leadingIcon: "euro"
        input.inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: fields.form.prixUnitaireError
        onAccepted: fields.submitted()
        KeyNavigation.tab: commentField
        KeyNavigation.backtab: pointCommandeField.input
    }

    // Three lines high, in the outlined look of the other fields.
    Item {
        Layout.fillWidth: true
        implicitHeight: commentFrame.height

        FieldFrame {
            id: commentFrame
            width: parent.width
            height: Math.round(3 * commentField.font.pixelSize * 1.4) + Theme.spacingL + Theme.spacingS
            label: qsTr("Commentaire")
            leadingIcon: "comment"
            surfaceColor: fields.surfaceColor
            focused: commentField.activeFocus
            filled: commentField.text !== ""
        }
        // A longer comment scrolls inside the field's three lines.
        ScrollView {
            id: commentScroller
            anchors.fill: commentFrame
            anchors.leftMargin: commentFrame.contentX
            anchors.rightMargin: Theme.spacingS
            anchors.topMargin: Theme.spacingL
            anchors.bottomMargin: Theme.spacingS
            clip: true

            TextArea {
                id: commentField
                objectName: "commentField"
                topPadding: 0
                bottomPadding: 0
                leftPadding: 0
                rightPadding: Theme.spacingS
                background: null
                color: Theme.onSurface
                font.pixelSize: Theme.fontBodyLarge
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                Accessible.name: qsTr("Commentaire")
                Component.onCompleted: text = fields.form.commentaire
                onTextChanged: {
                    if (fields.form.commentaire !== text)
                        fields.form.commentaire = text;
                }
                Connections {
                    target: fields.form
                    function onFieldsChanged() {
                        if (commentField.text !== fields.form.commentaire)
                            commentField.text = fields.form.commentaire;
                    }
                }
                // A multi-line field: Enter starts a new line, Ctrl+Enter submits.
                Keys.onReturnPressed: event => {
                    if (!(event.modifiers & Qt.ControlModifier)) {
                        event.accepted = false;
                        return;
                    }
                    fields.submitted();
                }
                Keys.onEnterPressed: event => {
                    if (!(event.modifiers & Qt.ControlModifier)) {
                        event.accepted = false;
                        return;
                    }
                    fields.submitted();
                }
                // A text area would take Tab as a character: it moves on instead.
                Keys.onTabPressed: event => {
                    if (fields.nextItem)
                        fields.nextItem.forceActiveFocus(Qt.TabFocusReason);
                }
                Keys.onBacktabPressed: event => prixField.input.forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }
}
