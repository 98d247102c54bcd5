import QtQuick
import Corvalinth.Kit

// A capsule badge with upper-case text; it always grows to fit its text.
Rectangle {
    id: pill

    required property string text
    required property color tint
    required property bool filled

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: filled ? Theme.withOpacity(tint, 0.16) : Theme.hairline
    Accessible.role: Accessible.StaticText
    Accessible.name: pill.text

    Text {
        id: label
        anchors.centerIn: parent
        text: KitFormat.upper(pill.text)
        textFormat: Text.PlainText
        font: Theme.withLetterSpacing(Theme.smallCapsFont, 0.4)
        color: pill.filled ? pill.tint : Theme.textSecondary
    }
}
