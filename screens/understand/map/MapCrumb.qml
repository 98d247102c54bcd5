import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit
import Corvalinth.Understand

// One crumb of the drill path: the folder's name and its compact size; the
// current one sits on an accent capsule.
T.AbstractButton {
    id: crumb

    required property string title
    required property real bytes
    required property bool current

    hoverEnabled: true
    leftPadding: 9
    rightPadding: 9
    topPadding: 3.5
    bottomPadding: 3.5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: crumb.title

    background: Rectangle {
        radius: height / 2
        color: crumb.current ? Theme.accentWash : "transparent"
        border.width: crumb.current ? 1 : 0
        border.color: Theme.withOpacity(Theme.accent, 0.35)

        FocusRing {
            shown: crumb.visualFocus
            cornerRadius: parent.radius
        }
    }

    contentItem: Row {
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: crumb.title
            textFormat: Text.PlainText
            font: crumb.current ? Theme.bodyMediumFont : Theme.bodyFont
            color: Theme.textPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: MapRules.compactBytes(crumb.bytes)
            textFormat: Text.PlainText
            font: Theme.digitsCaptionFont
            color: Theme.textTertiary
        }
    }
}
