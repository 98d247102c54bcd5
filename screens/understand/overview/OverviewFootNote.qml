import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A quiet line at the end of the page: a symbol and one line of text.
RowLayout {
    id: note

    required property string symbol
    required property string text

    spacing: 6

    SymbolIcon {
        symbol: note.symbol
        tint: Theme.textTertiary
        size: Theme.pixelSizeOf(Theme.captionFont)
    }
    Text {
        Layout.fillWidth: true
        text: note.text
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textTertiary
        elide: Text.ElideMiddle
        maximumLineCount: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
