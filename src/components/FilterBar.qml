pragma ComponentBehavior: Bound
import QtQuick
import Ornavel

// The row of a list's filters, under its title bar: chips and selectors,
// wrapping to a second line in a narrow window.
//
//   FilterBar { FilterChip { text: "En retard" } }
Flow {
    id: bar
    padding: Theme.spacingS
    leftPadding: Theme.spacingL
    rightPadding: Theme.spacingL
    spacing: Theme.spacingS
}
