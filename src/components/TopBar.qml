import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Ornavel

// The top bar of a screen: back button (when the screen is not the first of
// the stack), title, and actions placed as children.
//
//   TopBar {
//       title: "Équipements"
//       ToolButton { ... }
//   }
ToolBar {
    id: bar

    property string title
    // Shown when the enclosing screen can go back; set it to force.
    property bool showBack: bar.stackView !== null && bar.stackView.depth > 1
    // Without a handler of backClicked, back pops the enclosing stack.
    property bool popOnBack: true
    default property alias actions: actionRow.data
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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 4

        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            Accessible.name: qsTr("Retour")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Retour")
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                AppIcon {
                    anchors.centerIn: parent
                    name: "back"
                    color: Theme.topBarForeground
                }
            }
            onClicked: bar.backClicked()
        }

        Label {
            Layout.fillWidth: true
            text: bar.title
            color: Theme.topBarForeground
            font.pixelSize: 22
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        RowLayout {
            id: actionRow
            spacing: 0
        }
    }
}
