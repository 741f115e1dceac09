pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar

// The calendar: the page of the controller's view (day or week timeline,
// month grid with the selected day's agenda, or the schedule list). Taps
// are reported through the controller's signals. The keyboard scrolls the
// page shown (the resources, the agenda, the list): focused, the calendar
// hands its focus to that page's view.
//
//   CalendarData { id: data }
//   CalendarController { id: calendar; data: data }
//   CalendarView { anchors.fill: parent; controller: calendar }
FocusScope {
    id: root

    required property CalendarController controller

    Component.onCompleted: root.controller.shown()

    // The pages ask the controller for the layout of their own view only,
    // so the hidden ones cost nothing but their items.
    CalendarTimeline {
        objectName: "timelinePage"
        anchors.fill: parent
        visible: root.controller.view === CalendarController.Day
                 || root.controller.view === CalendarController.Week
        controller: root.controller
    }
    CalendarMonth {
        objectName: "monthPage"
        anchors.fill: parent
        visible: root.controller.view === CalendarController.Month
        controller: root.controller
    }
    CalendarSchedule {
        objectName: "schedulePage"
        anchors.fill: parent
        visible: root.controller.view === CalendarController.Schedule
        controller: root.controller
    }
}
