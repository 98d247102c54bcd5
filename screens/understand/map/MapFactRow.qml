import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A label and its value on one line, aligned on their baselines.
Item {
    id: fact

    required property string label
    required property string value

    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 6
    Accessible.role: Accessible.StaticText
    Accessible.name: fact.label + ": " + fact.value

    Text {
        id: labelText
        y: 3
        anchors.left: parent.left
        width: Math.max(0, parent.width - valueText.implicitWidth - 8)
        text: fact.label
        textFormat: Text.PlainText
        font: Theme.captionFont
        color: Theme.textSecondary
        elide: Text.ElideRight
    }
    Text {
        id: valueText
        anchors.right: parent.right
        anchors.baseline: labelText.baseline
        text: fact.value
        textFormat: Text.PlainText
        font: Theme.digitsCaptionFont
        color: Theme.textPrimary
    }
}
