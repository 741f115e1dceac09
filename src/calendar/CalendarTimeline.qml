pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar

// "Jour" and "Semaine": one row per resource, hours across (08:00 to 18:00
// of each day shown). The hour slots share the width, down to a readable
// minimum below which the hours scroll sideways; the resource heads stay at
// the left. The hour grid is drawn once behind the rows. Entries the hours
// leave out (before 08:00, after 18:00, the week's Saturday and Sunday) are
// counted by a "+N" marker on their day in their row, which opens the day's
// list.
Item {
    id: timeline

    required property CalendarController controller

    readonly property real headWidth: Theme.spacingXxl * 4
    readonly property real rowHeight: Theme.spacingXxl * 3
    // An hour still wide enough to tell an entry's place and tap it.
    readonly property real minSlotWidth: Theme.spacingL + Theme.spacingXs
    readonly property int slotCount: timeline.controller.slotCount
    readonly property real slotWidth: timeline.controller.slotWidthFor(rows.width - timeline.headWidth,
                                                                        timeline.slotCount, timeline.minSlotWidth)
    readonly property real hoursWidth: timeline.slotCount * timeline.slotWidth
    // Hour labels every so many slots, so that narrow slots keep them apart.
    readonly property int hourLabelStep: timeline.controller.hourLabelStep(timeline.slotWidth,
                                                                           hourMetrics.advanceWidth + Theme.spacingS)

    TextMetrics {
        id: hourMetrics
        font.pixelSize: Theme.fontBodySmall
        text: "00:00"
    }
    // Where the current time lies, in slot units; refreshed every minute.
    property real nowPosition: -1

    // After the tap or key that asked for it: the page it opens removes the
    // marker that handles it.
    function openDayList(isoDay: string) {
        Qt.callLater(() => timeline.controller.openDayList(isoDay));
    }

    function refreshNow() {
        timeline.nowPosition = timeline.controller.nowPosition();
    }

    Component.onCompleted: refreshNow()
    Connections {
        target: timeline.controller
        function onLayoutChanged() { timeline.refreshNow(); }
    }
    Timer {
        interval: 60000
        repeat: true
        running: true
        onTriggered: timeline.refreshNow()
    }

    Label {
        id: title
        objectName: "calendarPageTitle"
        textFormat: Text.PlainText
        x: Theme.spacingL
        y: Theme.spacingS
        width: parent.width - 2 * Theme.spacingL
        text: timeline.controller.pageTitle
        color: Theme.onBackground
        font.pixelSize: Theme.fontTitleMedium
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    // Days and hours above the rows, moved with the rows' sideways scroll.
    Rectangle {
        id: hoursHeader
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacingS
        width: parent.width
        height: dayLabels.height + hourLabels.height
        color: Theme.surface
        clip: true

        Item {
            x: timeline.headWidth - rows.contentX
            width: timeline.hoursWidth
            height: parent.height

            Row {
                id: dayLabels
                height: Theme.fontBodyMedium + 2 * Theme.spacingS
                Repeater {
                    model: timeline.controller.dayColumns
                    delegate: Label {
                        required property var modelData
                        textFormat: Text.PlainText
                        width: timeline.slotWidth * timeline.controller.slotsPerDay
                        height: dayLabels.height
                        text: modelData.label
                        color: modelData.today ? Theme.primary : Theme.onSurface
                        font.pixelSize: Theme.fontBodyMedium
                        font.bold: modelData.today
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
            Row {
                id: hourLabels
                anchors.top: dayLabels.bottom
                height: Theme.fontBodySmall + 2 * Theme.spacingS
                Repeater {
                    model: timeline.slotCount
                    delegate: Label {
                        required property int index
                        textFormat: Text.PlainText
                        width: timeline.slotWidth
                        height: hourLabels.height
                        leftPadding: Theme.spacingXs
                        text: index % timeline.hourLabelStep === 0
                              ? timeline.controller.hourLabels[index % timeline.controller.hourLabels.length] : ""
                        color: Theme.onSurfaceVariant
                        font.pixelSize: Theme.fontBodySmall
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        Rectangle {
            width: timeline.headWidth
            height: parent.height
            color: Theme.surface
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
    }

    Item {
        id: body
        anchors.top: hoursHeader.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        // The hour grid, once for all rows.
        Item {
            visible: rows.count > 0
            x: timeline.headWidth - rows.contentX
            width: timeline.hoursWidth
            height: parent.height
            Repeater {
                model: timeline.slotCount
                delegate: Rectangle {
                    required property int index
                    x: index * timeline.slotWidth
                    width: 1
                    height: parent.height
                    color: index % timeline.controller.slotsPerDay === 0 ? Theme.outline : Theme.outlineVariant
                }
            }
        }

        ListView {
            id: rows
            objectName: "timelineRows"
            anchors.fill: parent
            model: timeline.controller.resources
            contentWidth: timeline.headWidth + timeline.hoursWidth
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            ScrollBar.horizontal: ScrollBar {}

            // The keyboard scrolls the resources; Left and Right stay the
            // period's, and so do Page Up and Down while every row shows.
            focus: timeline.visible
            activeFocusOnTab: true
            keyNavigationEnabled: false
            // Scrolled, not walked: no row takes the focus from the list.
            currentIndex: -1
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Rendez-vous par collaborateur")
            KeyboardScroll {
                id: rowScroll
                target: rows
                lineStep: timeline.rowHeight
            }
            Keys.onShortcutOverride: event => event.accepted = rowScroll.claims(event.key, event.modifiers)
            Keys.onPressed: event => event.accepted = rowScroll.handleKey(event.key, event.modifiers)

            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: rows.contentWidth
                height: timeline.rowHeight

                // Empty slots: the tap reports the hour under the pointer.
                MouseArea {
                    objectName: "slotArea"
                    x: timeline.headWidth
                    width: timeline.hoursWidth
                    height: parent.height
                    onClicked: mouse => timeline.controller.tapSlot(row.index, mouse.x, timeline.slotWidth)
                }

                Repeater {
                    // Read through the revision so that the binding follows it.
                    model: timeline.controller.layoutRevision < 0 ? [] : timeline.controller.rowBlocks(row.index)
                    delegate: Rectangle {
                        id: block
                        required property var modelData
                        readonly property real laneHeight: (row.height - 2 * Theme.spacingXs) / modelData.lanes
                        objectName: "entryBlock"
                        x: timeline.headWidth + modelData.from * timeline.slotWidth + 1
                        y: Theme.spacingXs + modelData.lane * laneHeight
                        width: Math.max(Theme.spacingXs, (modelData.to - modelData.from) * timeline.slotWidth - 2)
                        height: laneHeight - 2
                        radius: Theme.radiusS
                        color: modelData.color
                        clip: true

                        Label {
                            textFormat: Text.PlainText
                            anchors.fill: parent
                            anchors.margins: Theme.spacingXs
                            text: block.modelData.subject
                            color: block.modelData.textColor
                            font.pixelSize: Theme.fontBodySmall
                            wrapMode: Text.WordWrap
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignTop
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: timeline.controller.tapEntry(block.modelData.entryId)
                        }
                    }
                }

                // "+N" on a day of this row: entries the hours do not draw.
                Repeater {
                    model: timeline.controller.layoutRevision < 0 ? [] : timeline.controller.hiddenMarkers(row.index)
                    delegate: AbstractButton {
                        id: marker
                        required property var modelData
                        objectName: "hiddenMarker"
                        x: timeline.headWidth + (modelData.column + 1) * timeline.controller.slotsPerDay * timeline.slotWidth
                           - width - Theme.spacingXs
                        y: row.height - height - Theme.spacingXs
                        padding: Theme.spacingXs
                        leftPadding: Theme.spacingS
                        rightPadding: Theme.spacingS
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        text: "+" + modelData.count
                        Accessible.name: qsTr("%n rendez-vous hors des heures affichées", "", modelData.count)
                        Accessible.description: modelData.text
                        onClicked: timeline.openDayList(marker.modelData.iso)
                        Keys.onReturnPressed: marker.clicked()
                        Keys.onEnterPressed: marker.clicked()

                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: marker.text
                            color: Theme.onSecondaryContainer
                            font.pixelSize: Theme.fontLabelSmall
                            font.bold: true
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.secondaryContainer
                            border.width: marker.visualFocus ? 2 : 0
                            border.color: Theme.primary
                        }

                        // Subjects come from the register: never markup.
                        ToolTip {
                            id: markerTip
                            objectName: "hiddenMarkerTip"
                            visible: marker.hovered || marker.visualFocus
                            delay: 300
                            contentItem: Label {
                                textFormat: Text.PlainText
                                text: marker.modelData.text
                                color: Theme.inverseOnSurface
                                font.pixelSize: Theme.fontBodySmall
                            }
                            background: Rectangle {
                                color: Theme.inverseSurface
                                radius: Theme.radiusS
                            }
                        }
                    }
                }

                ResourceHeader {
                    x: rows.contentX
                    width: timeline.headWidth
                    height: row.height
                    name: row.modelData.name
                    initials: row.modelData.initials
                    badgeColor: row.modelData.color
                    initialsColor: row.modelData.initialsColor
                    MouseArea {
                        anchors.fill: parent
                        onClicked: timeline.controller.tapOther()
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.outlineVariant
                }
            }
        }

        // The current time, across every row.
        Rectangle {
            objectName: "nowLine"
            readonly property real position: timeline.headWidth + timeline.nowPosition * timeline.slotWidth - rows.contentX
            visible: timeline.nowPosition >= 0 && position >= timeline.headWidth
            x: position - 1
            width: 2
            height: Math.min(parent.height, rows.contentHeight - rows.contentY)
            color: Theme.error
        }
    }

    FocusRing {
        anchors.fill: body
        anchors.margins: 0
        shown: rows.activeFocus
    }

    EmptyState {
        anchors.fill: body
        visible: rows.count === 0
        text: qsTr("Aucune ressource à afficher.")
    }
}
