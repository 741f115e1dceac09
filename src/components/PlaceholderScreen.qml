pragma ComponentBehavior: Bound
import QtQuick

// A screen with its title and nothing else yet: where a screen is planned but
// not built, navigation still leads somewhere.
ScreenPage {
}
