import QtQuick
import Corvalinth.Kit

// The background of a notice: the tint at a low opacity with a border of
// the tint, drawn inside the edge.
Rectangle {
    required property color tint
    property real cornerRadius: Theme.noticeRadius

    radius: cornerRadius
    color: Theme.withOpacity(tint, 0.08)
    border.width: Theme.hairlineWidth
    border.color: Theme.withOpacity(tint, 0.28)
}
