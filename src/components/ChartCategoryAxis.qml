import QtQuick
import QtCharts
import Ornavel

// A category axis of a themed chart (months, machines), in the theme's
// colours. Qt Charts draws axis labels as rich text: categories taken from
// the register must come escaped.
BarCategoryAxis {
    color: Theme.outline
    labelsColor: Theme.onSurfaceVariant
    gridVisible: false
    labelsFont.pixelSize: Theme.fontLabelSmall
}
