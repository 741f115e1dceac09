pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Ornavel
import Ornavel.Components

// A modal date picker in French: the chosen day as a title, the days of the
// month (Monday first) with month arrows, a year list behind the month title, and
// "Annuler" / "OK". Days outside [firstDay, lastDay] cannot be chosen. OK
// emits picked("yyyy-MM-dd"); Annuler, Escape or a press outside answer
// nothing: dismissed(). Keyboard: arrows move the day, Page Up / Page Down
// the month, Enter is OK. In a form, the kit's DateField owns one.
//
//   DatePickerDialog { id: picker; onPicked: isoDay => form.setDate(isoDay) }
//   … picker.openAt("2026-03-05")
Dialog {
    id: dialog

    property alias firstDay: calendar.firstDay
    property alias lastDay: calendar.lastDay
    readonly property alias calendar: calendar
    property bool choosingYear: false

    signal picked(string isoDay)
    // Closed without a day: Annuler, Escape, a press outside.
    signal dismissed()
    // Whether this opening ends with picked().
    property bool _answered: false

    function openAt(isoDay: string) {
        calendar.openAt(isoDay);
        dialog.choosingYear = false;
        dialog.open();
    }

    // Opened on a stored day outside the range and nothing chosen: OK keeps
    // the stored day rather than handing back the limit shown.
    function confirm() {
        const day = calendar.selectedDay;
        const pending = calendar.choicePending;
        dialog._answered = !pending;
        dialog.close();
        if (!pending)
            dialog.picked(day);
    }

    DatePickerModel { id: calendar }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Theme.spacingL
    topPadding: Theme.spacingS
    bottomPadding: 0
    Material.elevation: 6

    onAboutToShow: dialog._answered = false
    onOpened: days.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: {
        if (!dialog._answered)
            dialog.dismissed();
    }
    onChoosingYearChanged: {
        if (dialog.choosingYear) {
            yearGrid.currentIndex = calendar.visibleYear - calendar.years[0];
            yearGrid.forceActiveFocus();
            // Once the list has its size.
            Qt.callLater(() => yearGrid.positionViewAtIndex(yearGrid.currentIndex, GridView.Center));
        } else if (dialog.visible) {
            days.forceActiveFocus();
        }
    }

    Overlay.modal: DialogScrim {}

    background: DialogSurface {
        elevation: dialog.Material.elevation
    }

    header: Column {
        topPadding: Theme.spacingL
        leftPadding: Theme.spacingXl
        rightPadding: Theme.spacingXl
        bottomPadding: Theme.spacingM
        spacing: Theme.spacingS

        Label {
            textFormat: Text.PlainText
            text: qsTr("Sélectionner une date")
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.fontLabelLarge
        }
        Label {
            objectName: "headerText"
            textFormat: Text.PlainText
            text: calendar.headerText
            color: Theme.onSurface
            font.pixelSize: Theme.fontHeadlineSmall
        }
    }

    contentItem: ColumnLayout {
        spacing: Theme.spacingS

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: -dialog.leftPadding
            Layout.rightMargin: -dialog.rightPadding
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            // The month title opens (and closes) the year list.
            AbstractButton {
                id: monthButton
                objectName: "monthTitle"
                focusPolicy: Qt.StrongFocus
                leftPadding: Theme.spacingS
                rightPadding: Theme.spacingXs
                implicitHeight: 40
                implicitWidth: monthRow.implicitWidth + leftPadding + rightPadding
                Accessible.name: qsTr("Choisir l'année")
                onClicked: dialog.choosingYear = !dialog.choosingYear
                Keys.onReturnPressed: monthButton.clicked()
                Keys.onEnterPressed: monthButton.clicked()

                contentItem: Row {
                    id: monthRow
                    spacing: Theme.spacingXs
                    Label {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: calendar.monthTitle
                        color: Theme.onSurfaceVariant
                        font.pixelSize: Theme.fontLabelLarge
                        font.weight: Font.Medium
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: dialog.choosingYear ? "arrow_drop_up" : "arrow_drop_down"
                        color: Theme.onSurfaceVariant
                    }
                }
                background: Rectangle {
                    radius: height / 2
                    color: Theme.onSurface
                    opacity: monthButton.down ? 0.12 : (monthButton.hovered || monthButton.visualFocus) ? 0.08 : 0
                }
            }

            Item { Layout.fillWidth: true }

            IconButton {
                objectName: "previousMonth"
                visible: !dialog.choosingYear
                enabled: calendar.canGoPrevious
                iconName: "chevron_left"
                toolTip: qsTr("Mois précédent")
                iconColor: Theme.onSurfaceVariant
                onClicked: calendar.previousMonth()
            }
            IconButton {
                objectName: "nextMonth"
                visible: !dialog.choosingYear
                enabled: calendar.canGoNext
                iconName: "chevron_right"
                toolTip: qsTr("Mois suivant")
                iconColor: Theme.onSurfaceVariant
                onClicked: calendar.nextMonth()
            }
        }

        StackLayout {
            Layout.fillWidth: true
            currentIndex: dialog.choosingYear ? 1 : 0
            // Six weeks of seven 44-pixel days under the row of day names.
            Layout.preferredWidth: 7 * 44
            Layout.preferredHeight: 28 + 6 * 44

            // The days of the month on screen.
            FocusScope {
                id: days
                objectName: "days"
                activeFocusOnTab: true
                Accessible.role: Accessible.Table
                Accessible.name: calendar.headerText

                Keys.onPressed: event => {
                    switch (event.key) {
                    case Qt.Key_Left: calendar.moveSelection(-1); break;
                    case Qt.Key_Right: calendar.moveSelection(1); break;
                    case Qt.Key_Up: calendar.moveSelection(-7); break;
                    case Qt.Key_Down: calendar.moveSelection(7); break;
                    case Qt.Key_PageUp: calendar.previousMonth(); break;
                    case Qt.Key_PageDown: calendar.nextMonth(); break;
                    case Qt.Key_Return:
                    case Qt.Key_Enter: dialog.confirm(); break;
                    default: return;
                    }
                    event.accepted = true;
                }

                DayOfWeekRow {
                    id: weekRow
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: grid.width
                    locale: Qt.locale("fr_FR")
                    implicitHeight: 28
                    delegate: Label {
                        required property string narrowName
                        textFormat: Text.PlainText
                        text: narrowName
                        color: Theme.onSurfaceVariant
                        font.pixelSize: Theme.fontBodySmall
                        font.weight: Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }

                // Six weeks from the Monday before the first of the month; the
                // days of the neighbouring months stay blank.
                Grid {
                    id: grid
                    objectName: "dayGrid"
                    anchors.top: weekRow.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 7

                    Repeater {
                        model: calendar.days

                        delegate: AbstractButton {
                            id: cell
                            required property int year
                            required property int month
                            required property int day
                            required property bool inMonth
                            required property bool selectable
                            required property bool selected
                            required property bool today

                            width: 44
                            height: 44
                            visible: cell.inMonth
                            enabled: cell.selectable
                            focusPolicy: Qt.NoFocus
                            Accessible.name: cell.day
                            onClicked: {
                                calendar.select(cell.year, cell.month, cell.day);
                                days.forceActiveFocus();
                            }

                            contentItem: Item {}
                            background: Item {
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 40
                                    height: 40
                                    radius: 20
                                    color: cell.selected ? Theme.primary : "transparent"
                                    border.width: cell.today && !cell.selected ? 1 : 0
                                    border.color: Theme.primary
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 40
                                    height: 40
                                    radius: 20
                                    color: Theme.onSurface
                                    opacity: !cell.enabled || cell.selected ? 0
                                             : cell.down ? 0.12 : cell.hovered ? 0.08 : 0
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: cell.day
                                    font.pixelSize: Theme.fontBodyMedium
                                    color: cell.selected ? Theme.onPrimary
                                         : cell.today ? Theme.primary : Theme.onSurface
                                    opacity: cell.enabled ? 1 : 0.38
                                }
                            }
                        }
                    }
                }
            }

            // Every allowed year; the one on screen is highlighted.
            GridView {
                id: yearGrid
                objectName: "yearGrid"
                clip: true
                model: calendar.years
                cellWidth: Math.floor(width / 4)
                cellHeight: 52
                keyNavigationEnabled: true
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Keys.onReturnPressed: dialog.chooseYear(calendar.years[yearGrid.currentIndex])
                Keys.onEnterPressed: dialog.chooseYear(calendar.years[yearGrid.currentIndex])
                Keys.onSpacePressed: dialog.chooseYear(calendar.years[yearGrid.currentIndex])
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Home)
                        yearGrid.currentIndex = 0;
                    else if (event.key === Qt.Key_End)
                        yearGrid.currentIndex = yearGrid.count - 1;
                    else
                        return;
                    yearGrid.positionViewAtIndex(yearGrid.currentIndex, GridView.Contain);
                    event.accepted = true;
                }

                delegate: AbstractButton {
                    id: yearCell
                    required property int modelData
                    required property int index
                    readonly property bool shown: yearCell.modelData === calendar.visibleYear
                    width: yearGrid.cellWidth
                    height: yearGrid.cellHeight
                    focusPolicy: Qt.NoFocus
                    Accessible.name: yearCell.modelData
                    onClicked: dialog.chooseYear(yearCell.modelData)

                    contentItem: Item {}
                    background: Item {
                        Rectangle {
                            anchors.centerIn: parent
                            width: 72
                            height: 36
                            radius: 18
                            color: yearCell.shown ? Theme.primary : Theme.onSurface
                            opacity: yearCell.shown ? 1 : yearCell.down ? 0.12 : yearCell.hovered ? 0.08 : 0
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 76
                            height: 40
                            radius: 20
                            color: "transparent"
                            border.width: 2
                            border.color: Theme.primary
                            visible: yearGrid.activeFocus && yearGrid.currentIndex === yearCell.index
                                     && !yearCell.shown
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: yearCell.modelData
                            font.pixelSize: Theme.fontBodyLarge
                            color: yearCell.shown ? Theme.onPrimary : Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }

    function chooseYear(year: int) {
        calendar.showYear(year);
        dialog.choosingYear = false;
    }

    footer: Item {
        implicitHeight: footerRow.implicitHeight + Theme.spacingL
        RowLayout {
            id: footerRow
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            anchors.top: parent.top
            anchors.topMargin: Theme.spacingXs
            spacing: Theme.spacingS

            AppButton {
                objectName: "cancelButton"
                kind: "text"
                text: qsTr("Annuler")
                onClicked: dialog.close()
            }
            AppButton {
                objectName: "okButton"
                kind: "text"
                text: qsTr("OK")
                onClicked: dialog.confirm()
            }
        }
    }
}
