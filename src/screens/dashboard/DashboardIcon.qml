import QtQuick
import QtQuick.Shapes

// Line icons of the dashboard and the about dialog, drawn like the shared
// AppIcon on a 24 × 24 grid in one colour. Named after the Material icons
// they stand for: build, error, euro, exit_to_app, inventory_2,
// people_alt, precision_manufacturing, view_kanban.
Item {
    id: icon

    property string name
    property color color: "black"
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    readonly property var shapes: ({
        build: {
            stroke: "M14.2 3.6 A5 5 0 0 0 10 10 L3.9 16.1 A2.3 2.3 0 0 0 7.2 19.4 L13.3 13.3 A5 5 0 0 0 20.1 9.2 L17.2 12.1 L13.9 11.4 L13.2 8.1 Z",
            fill: ""
        },
        error: {
            stroke: "M12 3 A9 9 0 1 1 11.99 3 Z M12 7.5 L12 13",
            fill: "M12 15.5 A1.25 1.25 0 1 1 11.99 15.5 Z"
        },
        euro: {
            stroke: "M18 6.6 A7.5 7.5 0 1 0 18 17.4 M4 10 L14 10 M4 14 L14 14",
            fill: ""
        },
        exit_to_app: {
            stroke: "M10 8 L10 4.5 L19.5 4.5 L19.5 19.5 L10 19.5 L10 16 M3 12 L14.5 12 M11 8.5 L14.5 12 L11 15.5",
            fill: ""
        },
        inventory_2: {
            stroke: "M3 4 L21 4 L21 8.5 L3 8.5 Z M4.5 8.5 L4.5 20 L19.5 20 L19.5 8.5 M9.5 12.5 L14.5 12.5",
            fill: ""
        },
        view_kanban: {
            stroke: "M4 4 L20 4 L20 20 L4 20 Z",
            fill: "M6.5 6.5 L9 6.5 L9 16 L6.5 16 Z M10.75 6.5 L13.25 6.5 L13.25 11.5 L10.75 11.5 Z M15 6.5 L17.5 6.5 L17.5 13.5 L15 13.5 Z"
        },
        precision_manufacturing: {
            stroke: "M3 20.5 L15 20.5 M6 20.5 L6 17 L12 17 L12 20.5 M9 17 L9 12 L14.5 7 L19 10.5 M19 10.5 L21 8.5 M19 10.5 L21 12.5",
            fill: "M9 10.2 A1.8 1.8 0 1 1 8.99 10.2 Z M14.5 5.2 A1.8 1.8 0 1 1 14.49 5.2 Z"
        },
        people_alt: {
            stroke: "M9 4 A3.5 3.5 0 1 1 8.99 4 Z M2.5 20 A6.5 6.5 0 0 1 15.5 20 M15.5 4.3 A3.2 3.2 0 0 1 15.5 10.7 M17.5 13.8 A6.5 6.5 0 0 1 21.5 20",
            fill: ""
        }
    })
    readonly property var shape: shapes[name] ?? { stroke: "", fill: "" }

    // Drawn at the icon's own size (the path scaled, not the picture) so that
    // larger icons stay sharp.
    Shape {
        anchors.centerIn: parent
        width: icon.size
        height: icon.size
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            scale: Qt.size(icon.size / 24, icon.size / 24)
            strokeColor: icon.shape.stroke !== "" ? icon.color : "transparent"
            strokeWidth: 2 * icon.size / 24
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.shape.stroke !== "" ? icon.shape.stroke : "M0 0" }
        }
        ShapePath {
            scale: Qt.size(icon.size / 24, icon.size / 24)
            strokeColor: "transparent"
            fillColor: icon.shape.fill !== "" ? icon.color : "transparent"
            PathSvg { path: icon.shape.fill !== "" ? icon.shape.fill : "M0 0" }
        }
    }
}
