import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The caption under a setting.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    font: Theme.captionFont
    color: Theme.textSecondary
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
