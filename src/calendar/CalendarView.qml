pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Calendar

// The calendar: the page of the controller's view (day or week timeline,
// month grid with the selected day's agenda, or the schedule list). Taps
// are reported through the controller's signals.
//
//   CalendarData { id: data }
//   CalendarController { id: calendar; data: data }
//   CalendarView { anchors.fill: parent; controller: calendar }
Item {
    id: root

    required property CalendarController controller

    Component.onCompleted: root.controller.shown()

    Loader {
        id: page
        objectName: "calendarPage"
        anchors.fill: parent
        sourceComponent: {
            switch (root.controller.view) {
            case CalendarController.Month:
                return monthPage;
            case CalendarController.Schedule:
                return schedulePage;
            default:
                return timelinePage;
            }
        }
    }

    Component {
        id: timelinePage
        CalendarTimeline { controller: root.controller }
    }
    Component {
        id: monthPage
        CalendarMonth { controller: root.controller }
    }
    Component {
        id: schedulePage
        CalendarSchedule { controller: root.controller }
    }
}
