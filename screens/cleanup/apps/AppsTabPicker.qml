pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The segmented "Section" picker: one segment per offered tab.
Rectangle {
    id: picker

    required property var tabs
    required property string current
    signal chosen(string raw)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: Theme.rowRadius
    color: Theme.subtleFill
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Section"

    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 2

        Repeater {
            model: picker.tabs
            TabButton {
                id: segment
                required property var modelData
                readonly property bool isCurrent: modelData.raw === picker.current
                implicitWidth: contentItem.implicitWidth + 22
                implicitHeight: contentItem.implicitHeight + 8
                text: modelData.title
                // Told to assistive technology as a page tab with its state;
                // the screen decides which is current.
                checked: isCurrent
                onToggled: checked = Qt.binding(() => segment.isCurrent)
                Accessible.name: text
                Accessible.selected: isCurrent
                onClicked: picker.chosen(modelData.raw)

                background: Rectangle {
                    radius: Theme.rowRadius - 2
                    color: segment.isCurrent ? Theme.raisedSurface : "transparent"
                    border.width: segment.isCurrent ? Theme.hairlineWidth : 0
                    border.color: Theme.hairline

                    FocusRing {
                        shown: segment.visualFocus
                        cornerRadius: parent.radius
                    }
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font: Theme.captionStrongFont
                    color: segment.isCurrent ? Theme.textPrimary : Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
