import QtQuick
import Corvalinth.Kit

// The label of the capsule buttons: an optional symbol, then one line of text.
Item {
    id: label

    required property string text
    property string symbol: ""
    required property font font
    required property color color
    property bool underline: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: label.symbol.length > 0
            symbol: label.symbol
            tint: label.color
            size: Theme.pixelSizeOf(label.font)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: label.underline ? Theme.withUnderline(label.font) : label.font
            color: label.color
        }
    }
}
