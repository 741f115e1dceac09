pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar

// "Mois": six weeks from Monday, at most three entries drawn in a day and
// "+N" for the others; under the grid, the agenda of the selected day.
Item {
    id: month

    required property CalendarController controller

    // Read through the revision so that the bindings follow it.
    readonly property var cells: month.controller.layoutRevision < 0 ? [] : month.controller.monthCells()
    readonly property var agenda: month.controller.layoutRevision < 0 || !month.controller.selectedDateText
        ? [] : month.controller.agendaEntries()

    Label {
        id: title
        objectName: "calendarPageTitle"
        textFormat: Text.PlainText
        x: Theme.spacingL
        y: Theme.spacingS
        width: parent.width - 2 * Theme.spacingL
        text: month.controller.pageTitle
        color: Theme.onBackground
        font.pixelSize: Theme.fontTitleMedium
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    Row {
        id: weekDays
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacingS
        Repeater {
            model: month.controller.weekDayNames
            delegate: Label {
                required property string modelData
                textFormat: Text.PlainText
                width: month.width / 7
                text: modelData
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.fontBodySmall
                horizontalAlignment: Text.AlignHCenter
                bottomPadding: Theme.spacingXs
            }
        }
    }

    Grid {
        id: grid
        objectName: "monthGrid"
        anchors.top: weekDays.bottom
        width: parent.width
        height: (parent.height - title.height - weekDays.height - Theme.spacingS) * 0.64
        columns: 7
        readonly property real cellWidth: width / 7
        readonly property real cellHeight: height / 6

        Repeater {
            model: month.cells
            delegate: Rectangle {
                id: cell
                required property var modelData
                objectName: "monthCell"
                width: grid.cellWidth
                height: grid.cellHeight
                color: modelData.selected ? Theme.secondaryContainer
                     : modelData.inMonth ? Theme.surface : Theme.background
                border.width: 1
                border.color: Theme.outlineVariant

                MouseArea {
                    anchors.fill: parent
                    onClicked: month.controller.tapDay(cell.modelData.iso)
                }

                Column {
                    id: cellColumn
                    clip: true
                    height: parent.height - 2 * Theme.spacingXs
                    x: Theme.spacingXs
                    y: Theme.spacingXs
                    width: parent.width - 2 * Theme.spacingXs
                    spacing: 2

                    Item {
                        width: parent.width
                        height: dayBadge.height
                        Rectangle {
                            id: dayBadge
                            width: dayNumber.implicitHeight + Theme.spacingXs
                            height: width
                            radius: width / 2
                            color: cell.modelData.today ? Theme.primary : cell.color
                            Label {
                                id: dayNumber
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: cell.modelData.day
                                font.pixelSize: Theme.fontBodySmall
                                font.bold: cell.modelData.today
                                color: cell.modelData.today ? Theme.onPrimary
                                     : cell.modelData.inMonth ? Theme.onSurface : Theme.muted
                            }
                        }
                        // The entries not drawn, beside the day's number.
                        Label {
                            objectName: "monthMore"
                            textFormat: Text.PlainText
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: cell.modelData.more > 0
                            text: "+" + cell.modelData.more
                            color: Theme.onSurfaceVariant
                            font.pixelSize: Theme.fontLabelSmall
                            font.bold: true
                        }
                    }
                    Repeater {
                        model: cell.modelData.entries
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            objectName: "monthEntry"
                            width: cellColumn.width
                            height: chipLabel.implicitHeight + 2
                            radius: Theme.radiusS
                            color: modelData.color
                            Label {
                                id: chipLabel
                                textFormat: Text.PlainText
                                anchors.fill: parent
                                leftPadding: Theme.spacingXs
                                rightPadding: Theme.spacingXs
                                text: chip.modelData.subject
                                color: chip.modelData.textColor
                                font.pixelSize: Theme.fontLabelSmall
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: month.controller.tapEntry(chip.modelData.entryId)
                            }
                        }
                    }
                }
            }
        }
    }

    // The agenda of the selected day.
    Rectangle {
        id: agendaPanel
        anchors.top: grid.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: Theme.background

        MouseArea {
            anchors.fill: parent
            onClicked: month.controller.tapOther()
        }
        Label {
            id: agendaTitle
            textFormat: Text.PlainText
            x: Theme.spacingL
            y: Theme.spacingS
            width: parent.width - 2 * Theme.spacingL
            text: month.controller.selectedDateText
            color: Theme.onBackground
            font.pixelSize: Theme.fontTitleMedium
            elide: Text.ElideRight
        }
        ListView {
            id: agendaList
            objectName: "agendaList"
            anchors.top: agendaTitle.bottom
            anchors.topMargin: Theme.spacingS
            anchors.bottom: parent.bottom
            x: Theme.spacingL
            width: parent.width - 2 * Theme.spacingL
            clip: true
            spacing: Theme.spacingXs
            model: month.agenda
            ScrollBar.vertical: ScrollBar {}

            // The keyboard scrolls the day's agenda; Page Up and Down stay
            // the months' while it shows whole.
            focus: month.visible
            activeFocusOnTab: true
            keyNavigationEnabled: false
            // Scrolled, not walked: no row takes the focus from the list.
            currentIndex: -1
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Rendez-vous du jour")
            KeyboardScroll {
                id: agendaScroll
                target: agendaList
                lineStep: Theme.spacingXxl
            }
            Keys.onShortcutOverride: event => event.accepted = agendaScroll.claims(event.key, event.modifiers)
            Keys.onPressed: event => event.accepted = agendaScroll.handleKey(event.key, event.modifiers)
            delegate: Rectangle {
                id: agendaItem
                required property var modelData
                objectName: "agendaEntry"
                width: agendaList.width
                height: agendaColumn.implicitHeight + 2 * Theme.spacingS
                radius: Theme.radiusM
                color: modelData.color
                Column {
                    id: agendaColumn
                    x: Theme.spacingM
                    y: Theme.spacingS
                    width: parent.width - 2 * Theme.spacingM
                    Label {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: agendaItem.modelData.subject
                        color: agendaItem.modelData.textColor
                        font.pixelSize: Theme.fontBodyMedium
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: agendaItem.modelData.timeText
                        color: agendaItem.modelData.textColor
                        font.pixelSize: Theme.fontBodySmall
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: month.controller.tapEntry(agendaItem.modelData.entryId)
                }
            }
        }
        // Round the entries, not on them; the window's edge below.
        FocusRing {
            anchors.fill: agendaList
            anchors.bottomMargin: 0
            shown: agendaList.activeFocus
        }
        Label {
            textFormat: Text.PlainText
            anchors.centerIn: agendaList
            visible: agendaList.count === 0
            text: qsTr("Aucun rendez-vous ce jour.")
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontBodyMedium
        }
    }
}
