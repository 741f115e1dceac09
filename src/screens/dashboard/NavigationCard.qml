import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// A card that opens another area of the application (_buildNavigationCard).
AppCard {
    id: card

    required property string title
    // An icon of DashboardIcon, or of AppIcon when `sharedIcon` is set.
    required property string icon
    property bool sharedIcon: false

    interactive: true
    padding: 0
    implicitHeight: 60
    Accessible.role: Accessible.Button
    Accessible.name: title

    contentItem: RowLayout {
        spacing: 0

        Item {
            Layout.preferredWidth: 56
            Layout.fillHeight: true
            DashboardIcon {
                anchors.centerIn: parent
                visible: !card.sharedIcon
                name: card.icon
                color: Theme.primary
            }
            AppIcon {
                anchors.centerIn: parent
                visible: card.sharedIcon
                name: card.icon
                color: Theme.primary
            }
        }
        Label {
            Layout.fillWidth: true
            text: card.title
            color: Theme.onSurface
            font.pixelSize: 16
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        AppIcon {
            Layout.rightMargin: 16
            name: "chevronRight"
            size: 16
            color: Theme.onSurfaceVariant
        }
    }
}
