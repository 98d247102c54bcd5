pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// A small segmented control: one segment per title, the chosen one raised.
Rectangle {
    id: picker

    required property var titles // the segment titles, a list of strings
    required property int current
    signal chosen(int index)

    implicitWidth: 210
    implicitHeight: 22
    radius: Theme.swatchRadius * 3
    color: Theme.subtleFill
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Sort by"

    Row {
        anchors.fill: parent
        anchors.margins: 2

        Repeater {
            model: picker.titles

            AbstractButton {
                id: segment

                required property string modelData
                required property int index

                width: (picker.width - 4) / picker.titles.length
                height: picker.height - 4
                checkable: true
                checked: segment.index === picker.current
                // The picker's `current` decides: a click on the chosen
                // segment must not clear it, so the binding wins back what
                // the click flipped.
                onToggled: checked = Qt.binding(() => segment.index === picker.current)
                text: segment.modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: segment.modelData
                onClicked: picker.chosen(segment.index)

                background: Rectangle {
                    visible: segment.checked
                    radius: Theme.swatchRadius * 2
                    color: Theme.raisedSurface
                    border.width: Theme.hairlineWidth
                    border.color: Theme.hairline
                }
                FocusRing {
                    shown: segment.visualFocus
                    cornerRadius: Theme.swatchRadius * 2
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: segment.checked ? Theme.textPrimary : Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
