import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit

// The floating bar of a clean-up screen while anything is ticked: how many,
// how much, one warning, Deselect and Move to Trash (Ctrl+Delete). Place it
// at the bottom of the screen and keep `reservedHeight` free under the
// content so nothing scrolls beneath it. While it shows it holds that room
// in BarRoom, so what else floats at the bottom (a notice) sits above it.
Item {
    id: bar

    required property int count
    required property real bytes
    required property string noun
    property string note: ""
    // Something is being removed: the bar's actions wait until it is done.
    required property bool busy
    signal deselect()
    signal confirm()

    readonly property bool shown: count > 0
    // Kept free whether or not the bar shows: a list scrolled to its end
    // stays clear of the bar when a tick brings it in, and never jumps.
    readonly property real reservedHeight: capsule.height + 14

    implicitHeight: capsule.height + 14
    // Held until it has slid away, and never while a hidden page holds it.
    readonly property real heldRoom: visible ? reservedHeight : 0
    onHeldRoomChanged: BarRoom.hold(bar, heldRoom)
    Component.onCompleted: BarRoom.hold(bar, heldRoom)
    visible: shown || slide.running
    clip: false
    // Tab never leaves a row under the bar.
    FocusInView.floating: true

    Shortcut {
        sequence: "Ctrl+Delete"
        enabled: bar.shown && !bar.busy
        onActivated: bar.confirm()
    }

    SoftShadow {
        // the drop shadow: soft, radius 20, 8 below
        margin: 20 + 8
        x: capsule.x - margin
        y: capsule.y - margin
        width: capsule.width + 2 * margin
        height: capsule.height + 2 * margin
        color: Theme.shadow
        blurRadius: 20
        cornerRadius: capsule.radius
        offsetY: 8
        opacity: capsule.opacity
    }

    Rectangle {
        id: capsule
        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.shown ? 0 : bar.height
        opacity: bar.shown ? 1 : 0
        width: Math.min(row.implicitWidth + 26, bar.width - 16)
        height: row.implicitHeight + 12
        radius: height / 2
        color: Theme.raisedSurface
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline

        Behavior on y {
            enabled: !Theme.reduceMotion
            NumberAnimation { id: slide; duration: 180; easing.type: Easing.OutCubic }
        }
        Behavior on opacity {
            enabled: !Theme.reduceMotion
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 6
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 12

            Row {
                spacing: 6
                Text {
                    anchors.baseline: sizeText.baseline
                    text: StatusText.selectionCountText(bar.count, bar.noun)
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text + " " + sizeText.text
                    font: Theme.bodyMediumFont
                    color: Theme.textSecondary
                }
                Text {
                    id: sizeText
                    text: KitFormat.bytes(bar.bytes)
                    textFormat: Text.PlainText
                    font: Theme.smallNumberFont
                    color: Theme.textPrimary
                }
            }
            Row {
                visible: bar.note.length > 0
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                clip: true
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "exclamationmark.triangle.fill"
                    tint: Theme.warning
                    size: Theme.pixelSizeOf(Theme.captionFont)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.note
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.warning
                    maximumLineCount: 1
                }
            }
            QuietButton {
                text: "Deselect"
                enabled: !bar.busy
                onClicked: bar.deselect()
            }
            PrimaryButton {
                large: true
                text: "Move to Trash"
                symbol: "trash"
                enabled: !bar.busy
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: StatusText.moveToTrashHelp(bar.noun)
                onClicked: bar.confirm()
            }
        }
    }
}
