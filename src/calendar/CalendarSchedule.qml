pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar

// "Liste (Tous)": every entry by start, under "MMMM yyyy" month headers.
// Each entry: a box tinted with its colour, a thick left border in it,
// the subject in bold, and the detail line after a people icon.
Item {
    id: schedule

    required property CalendarController controller

    readonly property int borderWidth: 5

    ListView {
        id: list
        objectName: "scheduleList"
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingL
        topMargin: Theme.spacingS
        bottomMargin: Theme.spacingL
        clip: true
        spacing: Theme.spacingS
        model: schedule.controller.schedule
        ScrollBar.vertical: ScrollBar {}

        focus: schedule.visible
        activeFocusOnTab: true
        keyNavigationEnabled: false
        // Scrolled, not walked: no row takes the focus from the list.
        currentIndex: -1
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Liste des rendez-vous")
        KeyboardScroll {
            id: listScroll
            target: list
            lineStep: Theme.spacingXxl
        }
        Keys.onShortcutOverride: event => event.accepted = listScroll.claims(event.key, event.modifiers)
        Keys.onPressed: event => event.accepted = listScroll.handleKey(event.key, event.modifiers)

        delegate: Item {
            id: item
            required property string entryId
            required property string subject
            required property string detail
            required property color entryColor
            required property string timeText
            required property string month
            required property bool monthStart
            objectName: "scheduleEntry"
            width: list.width
            height: card.height + (monthHeader.visible ? monthHeader.height : 0)

            // The border is the colour showing at the left of the tinted
            // fill; the fill's square left edge keeps the border straight.
            readonly property color fill: Qt.tint(Theme.background,
                Qt.rgba(item.entryColor.r, item.entryColor.g, item.entryColor.b, 0.1))
            // The month's header, over the first entry of each month.
            Label {
                id: monthHeader
                objectName: "scheduleMonth"
                textFormat: Text.PlainText
                visible: item.monthStart
                height: implicitHeight + Theme.spacingS
                topPadding: Theme.spacingS
                text: item.month
                color: Theme.primary
                font.pixelSize: Theme.fontTitleMedium
                font.weight: Font.Medium
            }

            Item {
                id: card
                y: monthHeader.visible ? monthHeader.height : 0
                width: parent.width
                height: content.implicitHeight + 2 * Theme.spacingM
                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radiusM
                    color: item.entryColor
                }
                Rectangle {
                    x: schedule.borderWidth
                    width: parent.width - schedule.borderWidth
                    height: parent.height
                    radius: Theme.radiusM
                    color: item.fill
                }
                Rectangle {
                    x: schedule.borderWidth
                    width: Theme.radiusM
                    height: parent.height
                    color: item.fill
                }

                Column {
                    id: content
                    x: schedule.borderWidth + Theme.spacingM
                    y: Theme.spacingM
                    width: parent.width - x - Theme.spacingM
                    spacing: Theme.spacingXs

                    Item {
                        width: parent.width
                        height: subjectLabel.implicitHeight
                        Label {
                            id: subjectLabel
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            anchors.right: timeLabel.left
                            anchors.rightMargin: Theme.spacingS
                            text: item.subject
                            color: Theme.onSurface
                            font.pixelSize: Theme.fontBodyLarge
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Label {
                            id: timeLabel
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.baseline: subjectLabel.baseline
                            text: item.timeText
                            color: Theme.onSurfaceVariant
                            font.pixelSize: Theme.fontBodySmall
                        }
                    }
                    Row {
                        visible: item.detail.length > 0
                        spacing: Theme.spacingXs
                        AppIcon {
                            name: "people"
                            size: Theme.fontBodyLarge + Theme.spacingXs
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: content.width - Theme.fontBodyLarge - 2 * Theme.spacingXs
                            text: item.detail
                            color: Theme.onSurfaceVariant
                            font.pixelSize: Theme.fontBodyMedium
                            elide: Text.ElideRight
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: schedule.controller.tapEntry(item.entryId)
                }
            }
        }
    }

    // Round the entries, not on them; the title bar above, the window's
    // edge below.
    FocusRing {
        anchors.fill: list
        anchors.topMargin: 0
        anchors.bottomMargin: 0
        shown: list.activeFocus
    }

    EmptyState {
        visible: list.count === 0
        text: qsTr("Aucun rendez-vous.")
    }
}
