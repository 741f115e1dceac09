pragma ComponentBehavior: Bound
import QtQuick
import QtCharts
import Ornavel

// A Qt Charts view in the theme's colours, light and dark: no background of
// its own (the card shows through), the legend in the surface's text colour,
// numbers written the French way.
ChartView {
    antialiasing: true
    backgroundColor: "transparent"
    plotAreaColor: "transparent"
    backgroundRoundness: 0
    dropShadowEnabled: false
    animationOptions: ChartView.NoAnimation
    localizeNumbers: true
    locale: Qt.locale("fr_FR")
    legend.labelColor: Theme.onSurface
    legend.font.pixelSize: Theme.fontLabelSmall
    legend.alignment: Qt.AlignBottom
    margins.top: 0
    margins.bottom: 0
    margins.left: 0
    margins.right: 0
}
