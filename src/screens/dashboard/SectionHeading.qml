import QtQuick
import QtQuick.Controls
import Ornavel
import Ornavel.Components
import Ornavel.Dashboard

// A section title of the dashboard, in the large title style.
Label {
    color: Theme.onBackground
    font.pixelSize: 22
    font.weight: Font.Normal
    elide: Text.ElideRight
}
