pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// A card that opens another area of the application (_buildNavigationCard).
CardButton {
    id: card

    required property string title
    // A Material icon name.
    required property string iconName

    padding: 0
    implicitHeight: 60
    Accessible.name: title

    // Content as a child: the card keeps its own press handling.
    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.preferredWidth: 56
            Layout.fillHeight: true
            AppIcon {
                anchors.centerIn: parent
                name: card.iconName
                color: Theme.primary
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.title
            color: Theme.onSurface
            font.pixelSize: Theme.fontTitleMedium
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        AppIcon {
            Layout.rightMargin: Theme.spacingL
            name: "chevron_right"
            size: 16
            color: Theme.onSurfaceVariant
        }
    }
}
