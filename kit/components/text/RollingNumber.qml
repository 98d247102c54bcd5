import QtQuick
import Corvalinth.Kit

// A number whose new value rolls into place: the old text slides up out of
// view while the new one rises from below, in 0.28 s; with reduced motion
// the new text simply replaces the old. Laid out by its text's own size and
// baseline.
Item {
    id: number

    property string text
    property font font
    property color color

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight
    baselineOffset: shown.baselineOffset
    clip: roll.running

    onTextChanged: {
        if (Theme.reduceMotion || shown.text.length === 0 || !number.visible) {
            roll.complete()
            shown.text = number.text
            return
        }
        leaving.text = shown.text
        shown.text = number.text
        roll.restart()
    }
    Component.onCompleted: shown.text = number.text

    Text {
        id: leaving
        opacity: 0
        textFormat: Text.PlainText
        font: number.font
        color: number.color
        Accessible.ignored: true
    }
    Text {
        id: shown
        textFormat: Text.PlainText
        font: number.font
        color: number.color
        Accessible.ignored: true
    }

    ParallelAnimation {
        id: roll
        NumberAnimation { target: leaving; property: "y"; from: 0; to: -number.height; duration: 280; easing.type: Easing.InOutQuad }
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 280; easing.type: Easing.InOutQuad }
        NumberAnimation { target: shown; property: "y"; from: number.height; to: 0; duration: 280; easing.type: Easing.InOutQuad }
        NumberAnimation { target: shown; property: "opacity"; from: 0; to: 1; duration: 280; easing.type: Easing.InOutQuad }
    }
}
