import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A choice in the "What changed" chip row.
T.Button {
    id: chip

    required property bool selected
    required property string help

    hoverEnabled: true
    leftPadding: 9
    rightPadding: 9
    topPadding: 3
    bottomPadding: 3
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: chip.selected ? Accessible.PageTab : Accessible.Button
    Accessible.name: chip.help
    Accessible.selected: chip.selected

    contentItem: Text {
        text: chip.text
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: chip.selected ? Theme.accent : Theme.textSecondary
    }
    background: Rectangle {
        radius: Theme.rowRadius
        color: chip.selected ? Theme.accentWash : (chip.hovered ? Theme.subtleFill : "transparent")

        FocusRing {
            shown: chip.visualFocus
            cornerRadius: parent.radius
        }
    }
}
