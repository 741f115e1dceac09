import QtQuick
import QtCharts
import Ornavel

// A value axis of a themed chart: from zero to `scale.max`, a tick and a
// grid line every `scale.step` (maps {max, step} with round steps, computed
// in C++), theme colours.
//
// The two move together, in the order that never shows many ticks in
// between: a larger step first, a smaller one last. Bound one by one, the
// new maximum could meet the old step (from {max 1, step 1} to
// {max 200000, step 50000}: 200,000 ticks, each a text item), which took
// seconds to lay out on a large register.
ValueAxis {
    id: axis

    property var scale: ({ max: 1, step: 1 })

    function applyScale() {
        const step = scale.step > 0 ? scale.step : 1;
        if (step >= tickInterval) {
            tickInterval = step;
            max = scale.max;
        } else {
            max = scale.max;
            tickInterval = step;
        }
    }

    min: 0
    max: 1
    tickType: ValueAxis.TicksDynamic
    tickAnchor: 0
    tickInterval: 1
    labelFormat: "%.0f"
    color: Theme.outline
    labelsColor: Theme.onSurfaceVariant
    gridLineColor: Theme.outlineVariant
    labelsFont.pixelSize: Theme.fontLabelSmall

    onScaleChanged: applyScale()
    Component.onCompleted: applyScale()
}
