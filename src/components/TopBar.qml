pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel

// The top bar of a screen: back button (when the screen is not the first of
// the stack), title, and actions (IconButtons) placed as children.
//
//   TopBar {
//       title: "Équipements"
//       IconButton { iconName: "add"; toolTip: "Ajouter un équipement" }
//   }
ToolBar {
    id: bar

    property string title
    property bool centerTitle: false
    // Shown when the enclosing screen can go back; set it to force.
    property bool showBack: bar.stackView !== null && bar.stackView.depth > 1
    // Back pops the enclosing stack unless this is turned off (then only
    // backClicked() is emitted).
    property bool popOnBack: true
    default property alias actions: actionRow.data
    readonly property Item actionsContainer: actionRow
    readonly property StackView stackView: bar.findStackView()

    signal backClicked()

    implicitHeight: 64
    Material.elevation: 0
    Material.background: Theme.topBarBackground
    Material.foreground: Theme.topBarForeground

    background: Rectangle { color: Theme.topBarBackground }

    function findStackView(): StackView {
        for (let item = bar.parent; item; item = item.parent) {
            if (item.StackView && item.StackView.view)
                return item.StackView.view;
        }
        return null;
    }

    onBackClicked: {
        if (bar.popOnBack && bar.stackView)
            bar.stackView.pop();
    }

    // The space the title may use: after the back button, before the actions;
    // a centred title keeps the same distance from both sides.
    readonly property real leftUsed: backButton.visible ? backButton.x + backButton.width + Theme.spacingS
                                                        : Theme.spacingL
    readonly property real rightUsed: actionRow.width > 0 ? bar.width - actionRow.x + Theme.spacingS
                                                          : Theme.spacingL

    IconButton {
        id: backButton
        objectName: "backButton"
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingXs
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.showBack
        iconName: "arrow_back"
        toolTip: qsTr("Retour")
        iconColor: Theme.topBarForeground
        onClicked: bar.backClicked()
    }

    Label {
        id: titleLabel
        objectName: "topBarTitle"
        textFormat: Text.PlainText
        readonly property real side: Math.max(bar.leftUsed, bar.rightUsed)
        x: bar.centerTitle ? side : bar.leftUsed
        width: bar.centerTitle ? Math.max(0, bar.width - 2 * side)
                               : Math.max(0, bar.width - bar.leftUsed - bar.rightUsed)
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: Theme.topBarForeground
        font.pixelSize: Theme.fontTitleLarge
        horizontalAlignment: bar.centerTitle ? Text.AlignHCenter : Text.AlignLeft
        elide: Text.ElideRight
        Accessible.role: Accessible.TitleBar
    }

    RowLayout {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
    }
}
