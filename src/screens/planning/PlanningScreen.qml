pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar
import Ornavel.Planning

// The planning: every reservation in the calendar, one row per collaborator
// in the day and week views. Taps open the reservation form; what it saves
// or deletes, like any change of the reservations, shows once the register
// has told it (PlanningController).
ScreenPage {
    id: screen
    objectName: "planningScreen"

    // The register read; null shows an empty planning.
    property QtObject dataService: VessaService

    readonly property bool _scheduleList: calendar.view === CalendarController.Schedule

    title: qsTr("Planning - ") + calendar.viewLabel
    initialFocus: calendarView

    function _goToToday() {
        calendar.goToday();
        planning.reload();
    }
    function _goToPreviousWeek() {
        calendar.previous();
    }
    function _goToNextWeek() {
        calendar.next();
    }
    function _setView(view) {
        calendar.view = view;
        // The keys go to the new view, as when the screen opened.
        calendarView.forceActiveFocus(Qt.TabFocusReason);
    }

    // Opens the form: a reservation by key (-1 for a new one) and a proposed
    // start ("" lets the form take the reservation's own, or now).
    function _navigateToForm(isoStart, reservationKey) {
        // Until the form is built, its placeholder takes no parameters.
        return screen.openRoute("reservationForm", Routes.isBuilt("reservationForm") ? {
            "reservationKey": reservationKey,
            "proposedStart": isoStart
        } : {});
    }

    function _addReservation() {
        return screen._navigateToForm(planning.proposedStart(calendar.displayDate), -1);
    }

    function _printPlanning() {
        planning.printPlanning();
    }

    keyActions: ({
        add: screen._addReservation,
        print: screen._printPlanning,
        previousPeriod: screen._goToPreviousWeek,
        nextPeriod: screen._goToNextWeek,
        today: screen._goToToday
    })

    actions: [
        IconButton {
            objectName: "todayButton"
            visible: !screen._scheduleList
            iconName: "today"
            toolTip: qsTr("Aujourd'hui")
            keys: KeyContract.keysText("today")
            onClicked: screen._goToToday()
        },
        IconButton {
            objectName: "previousButton"
            visible: !screen._scheduleList
            iconName: "chevron_left"
            toolTip: qsTr("Précédent")
            keys: KeyContract.keysText("previousPeriod")
            onClicked: screen._goToPreviousWeek()
        },
        IconButton {
            objectName: "nextButton"
            visible: !screen._scheduleList
            iconName: "chevron_right"
            toolTip: qsTr("Suivant")
            keys: KeyContract.keysText("nextPeriod")
            onClicked: screen._goToNextWeek()
        },
        IconButton {
            objectName: "addButton"
            iconName: "add"
            toolTip: qsTr("Ajouter un rendez-vous")
            keys: KeyContract.keysText("add")
            onClicked: screen._addReservation()
        },
        IconButton {
            objectName: "printButton"
            iconName: "print"
            toolTip: qsTr("Imprimer le planning")
            keys: KeyContract.keysText("print")
            onClicked: screen._printPlanning()
        },
        IconButton {
            id: viewButton
            objectName: "viewButton"
            iconName: "grid_view"
            toolTip: qsTr("Changer de vue")
            onClicked: viewMenu.open()

            Menu {
                id: viewMenu
                objectName: "viewMenu"
                y: viewButton.height
                MenuItem {
                    objectName: "viewDay"
                    text: calendar.labelOf(CalendarController.Day)
                    onTriggered: screen._setView(CalendarController.Day)
                }
                MenuItem {
                    objectName: "viewWeek"
                    text: calendar.labelOf(CalendarController.Week)
                    onTriggered: screen._setView(CalendarController.Week)
                }
                MenuItem {
                    objectName: "viewMonth"
                    text: calendar.labelOf(CalendarController.Month)
                    onTriggered: screen._setView(CalendarController.Month)
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "viewSchedule"
                    text: calendar.labelOf(CalendarController.Schedule)
                    onTriggered: screen._setView(CalendarController.Schedule)
                }
            }
        }
    ]

    PlanningController {
        id: planning
        objectName: "planningController"
        service: screen.dataService as VessaService
        messages: Messages
    }

    CalendarController {
        id: calendar
        objectName: "calendarController"
        data: planning.data

        onVisibleDatesChanged: planning.visibleDatesChanged(screen._scheduleList)
        onEntryTapped: entryId => {
            const key = planning.reservationKeyFor(entryId);
            if (key >= 0)
                screen._navigateToForm("", key);
        }
        // The resource row tapped is not passed on.
        onSlotTapped: (start, resourceId) => screen._navigateToForm(planning.isoText(start), -1)
    }

    CalendarView {
        id: calendarView
        objectName: "calendarView"
        anchors.fill: parent
        controller: calendar
    }

    PrintDialog {
        id: printDialog
        objectName: "printDialog"
        job: planning.printJob
    }
    Connections {
        target: planning.printJob
        function onReadyChanged() {
            if (planning.printJob.ready)
                printDialog.open();
        }
        function onErrorTextChanged() {
            if (planning.printJob.errorText !== "")
                Messages.show(planning.printJob.errorText);
        }
    }
}
