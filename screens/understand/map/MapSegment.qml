import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Corvalinth.Kit

// One button of the map's Map/List switch or depth control: accent text on
// an accent wash with a faint accent outline when selected, plain otherwise.
T.AbstractButton {
    id: segment

    required property bool selected
    property string symbol: ""
    property string help: ""
    property real fixedWidth: 0
    property font labelFont: Theme.captionStrongFont

    hoverEnabled: true
    implicitWidth: fixedWidth > 0 ? fixedWidth : implicitContentWidth + 16
    implicitHeight: 19
    Accessible.role: Accessible.Button
    Accessible.name: segment.text
    Accessible.checkable: true
    Accessible.checked: segment.selected
    ToolTip.visible: segment.help.length > 0 && segment.hovered
    ToolTip.delay: 600
    ToolTip.text: segment.help

    background: Rectangle {
        radius: Theme.rowRadius
        color: segment.selected ? Theme.accentWash : "transparent"
        border.width: segment.selected ? 1 : 0
        border.color: Theme.withOpacity(Theme.accent, 0.45)

        FocusRing {
            shown: segment.visualFocus
            cornerRadius: parent.radius
        }
    }

    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 4
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: segment.symbol.length > 0
                symbol: segment.symbol
                tint: segment.selected ? Theme.accent : Theme.textSecondary
                size: Theme.pixelSizeOf(segment.labelFont)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: segment.text
                textFormat: Text.PlainText
                font: segment.labelFont
                color: segment.selected ? Theme.accent : Theme.textSecondary
            }
        }
    }
}
