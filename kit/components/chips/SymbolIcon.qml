import QtQuick
import Corvalinth.Kit

// A symbol from the kit's symbol table, drawn in one colour. `size` is the
// text size the symbol stands beside; the drawn square is a little larger,
// as a symbol glyph is.
Image {
    id: icon

    required property string symbol
    property color tint: Theme.textSecondary
    property real size: 12

    readonly property real side: Math.round(size * 1.2)

    width: side
    height: side
    sourceSize.width: side
    sourceSize.height: side
    source: symbol.length > 0 ? Theme.symbolSource(symbol, tint) : ""
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
