pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Ornavel

// What a task looks like on the board, and under the pointer while it is
// dragged: filled with the task's colour, its title in bold, its description
// when there is one (lighter), and its due date, in dark or white ink by the
// fill's luminance so that every colour reads.
Rectangle {
    id: card

    property string title
    property string description
    property string dueText
    property color fill
    property int descriptionLines: 3

    readonly property color ink: Theme.inkOn(Qt.rgba(card.fill.r, card.fill.g, card.fill.b, 1))

    implicitHeight: content.implicitHeight + 2 * Theme.spacingM
    radius: Theme.radiusM
    color: card.fill

    Column {
        id: content
        x: Theme.spacingM
        y: Theme.spacingM
        width: card.width - 2 * Theme.spacingM
        spacing: Theme.spacingXs

        Label {
            objectName: "cardTitle"
            textFormat: Text.PlainText
            width: parent.width
            text: card.title
            color: card.ink
            font.pixelSize: Theme.fontTitleMedium
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            objectName: "cardDescription"
            textFormat: Text.PlainText
            width: parent.width
            visible: card.description !== ""
            text: card.description
            color: Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.8)
            font.pixelSize: Theme.fontBodyMedium
            wrapMode: Text.Wrap
            maximumLineCount: card.descriptionLines
            elide: Text.ElideRight
        }
        Label {
            objectName: "cardDue"
            textFormat: Text.PlainText
            width: parent.width
            text: card.dueText
            color: card.ink
            font.pixelSize: Theme.fontBodySmall
            elide: Text.ElideRight
        }
    }
}
