import QtQuick
import QtCharts
import Ornavel

// A value axis of a themed chart: from zero to `scale.max`, a tick and a
// grid line every `scale.step` (maps {max, step} with round steps, computed
// in C++), theme colours.
ValueAxis {
    property var scale: ({ max: 1, step: 1 })

    min: 0
    max: scale.max
    tickType: ValueAxis.TicksDynamic
    tickAnchor: 0
    tickInterval: scale.step
    labelFormat: "%.0f"
    color: Theme.outline
    labelsColor: Theme.onSurfaceVariant
    gridLineColor: Theme.outlineVariant
    labelsFont.pixelSize: Theme.fontLabelSmall
}
