import QtQuick
import Corvalinth.Kit

// The label of a setting, in the Theme's body text.
Text {
    textFormat: Text.PlainText
    font: Theme.bodyFont
    color: Theme.textPrimary
    wrapMode: Text.Wrap
}
