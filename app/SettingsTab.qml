import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// A tab of the settings window: its symbol over its name.
TabButton {
    id: tab

    required property string symbol

    implicitHeight: 52
    Accessible.name: text

    contentItem: Column {
        spacing: 3

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: tab.symbol
            tint: tab.checked ? Theme.accent : Theme.textSecondary
            size: 15
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.text
            textFormat: Text.PlainText
            font: tab.checked ? Theme.withWeight(Theme.captionFont, Font.DemiBold) : Theme.captionFont
            color: tab.checked ? Theme.accent : Theme.textSecondary
        }
    }
    background: Rectangle {
        color: tab.checked ? Theme.accentWash : (tab.hovered ? Theme.subtleFill : "transparent")

        FocusRing {
            anchors.margins: 4
            shown: tab.visualFocus
            cornerRadius: 6
        }
    }
}
