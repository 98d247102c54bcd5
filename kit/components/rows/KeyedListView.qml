import QtQuick
import Corvalinth.Kit

// A list laid out in full inside a scrolling page (it never scrolls itself),
// for rows from keyed models: a row that leaves fades out while the rows
// under it close the gap, in 0.28 s on an ease-in-out curve, or at once when
// the desktop asks for reduced motion.
ListView {
    id: list

    interactive: false
    implicitHeight: contentHeight
    height: contentHeight
    boundsBehavior: Flickable.StopAtBounds
    remove: Theme.reduceMotion ? null : list.leaving
    removeDisplaced: Theme.reduceMotion ? null : list.closing

    property Transition leaving: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 280
            easing.type: Easing.InOutQuad
        }
    }
    property Transition closing: Transition {
        NumberAnimation {
            property: "y"
            duration: 280
            easing.type: Easing.InOutQuad
        }
    }
}
