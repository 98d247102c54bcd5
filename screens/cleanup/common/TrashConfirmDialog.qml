import QtQuick
import Corvalinth.Kit

// The one confirmation before anything moves: a title naming the size, what
// is about to happen, "Move to Trash" and "Cancel".
ConfirmDialog {
    required property string heading

    objectName: "trashConfirmDialog"
    title: heading
    confirmText: "Move to Trash"
}
