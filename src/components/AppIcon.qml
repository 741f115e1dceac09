import QtQuick
import QtQuick.Shapes

// A line icon of our own drawing, on a 24 × 24 grid, in one colour.
// Names: add, back, calendar, check, chevronRight, close, darkMode, delete,
// edit, info, lightMode, menu, more, print, search.
Item {
    id: icon

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    // Each icon: strokes (drawn 2 units wide, round ends) and fills.
    readonly property var shapes: ({
        add: { stroke: "M12 5 L12 19 M5 12 L19 12", fill: "" },
        back: { stroke: "M19 12 L5 12 M11 6 L5 12 L11 18", fill: "" },
        calendar: { stroke: "M5 6 L19 6 L19 20 L5 20 Z M5 10 L19 10 M9 4 L9 7 M15 4 L15 7", fill: "" },
        check: { stroke: "M5 12.5 L10 17.5 L19 7", fill: "" },
        chevronRight: { stroke: "M9 6 L15 12 L9 18", fill: "" },
        close: { stroke: "M6 6 L18 18 M18 6 L6 18", fill: "" },
        darkMode: { stroke: "", fill: "M14 3 A9 9 0 1 0 21 14 A7 7 0 1 1 14 3 Z" },
        "delete": { stroke: "M4 7 L20 7 M9 7 L9 4 L15 4 L15 7 M6 7 L7 20 L17 20 L18 7 M10 11 L10 16 M14 11 L14 16", fill: "" },
        edit: { stroke: "M4 20 L4 16 L15 5 L19 9 L8 20 Z M13 7 L17 11", fill: "" },
        info: { stroke: "M12 3 A9 9 0 1 1 11.99 3 Z M12 11 L12 17", fill: "M12 6.5 A1.25 1.25 0 1 1 11.99 6.5 Z" },
        lightMode: { stroke: "M12 2 L12 4 M12 20 L12 22 M2 12 L4 12 M20 12 L22 12 M4.9 4.9 L6.3 6.3 M17.7 17.7 L19.1 19.1 M4.9 19.1 L6.3 17.7 M17.7 6.3 L19.1 4.9",
                     fill: "M12 7.5 A4.5 4.5 0 1 1 11.99 7.5 Z" },
        menu: { stroke: "M4 7 L20 7 M4 12 L20 12 M4 17 L20 17", fill: "" },
        more: { stroke: "", fill: "M12 4 A2 2 0 1 1 11.99 4 Z M12 10 A2 2 0 1 1 11.99 10 Z M12 16 A2 2 0 1 1 11.99 16 Z" },
        print: { stroke: "M7 9 L7 4 L17 4 L17 9 M7 17 L4 17 L4 9 L20 9 L20 17 L17 17 M7 14 L17 14 L17 21 L7 21 Z", fill: "" },
        search: { stroke: "M10.5 4.5 A6 6 0 1 1 10.49 4.5 Z M15 15 L20 20", fill: "" }
    })
    readonly property var shape: shapes[name] ?? { stroke: "", fill: "" }

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: icon.size / 24
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            strokeColor: icon.shape.stroke !== "" ? icon.color : "transparent"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.shape.stroke !== "" ? icon.shape.stroke : "M0 0" }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: icon.shape.fill !== "" ? icon.color : "transparent"
            PathSvg { path: icon.shape.fill !== "" ? icon.shape.fill : "M0 0" }
        }
    }
}
