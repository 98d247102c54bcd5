import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// "Filtered: …" in the results popover, with the way to lift the filters.
Item {
    id: note

    required property string note
    signal cleared()

    objectName: "toolbarSearchFilterNote"
    implicitWidth: row.implicitWidth + 12
    implicitHeight: row.implicitHeight + 10

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 5

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: "line.3.horizontal.decrease"
            tint: Theme.textTertiary
            size: Theme.pixelSizeOf(Theme.smallCapsFont)
        }
        Text {
            Layout.fillWidth: true
            text: note.note
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        T.Button {
            id: clear
            objectName: "toolbarSearchClearFilters"
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            padding: 0
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            Accessible.role: Accessible.Button
            Accessible.name: "Clear"
            Accessible.description: "Clear the filters"
            onClicked: note.cleared()
            contentItem: Text {
                text: "Clear"
                textFormat: Text.PlainText
                font: clear.hovered ? Theme.withUnderline(Theme.captionFont) : Theme.captionFont
                color: Theme.accent
            }
            background: null
        }
    }
}
