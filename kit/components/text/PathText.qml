import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// A path on one line, the home folder written "~", an optional suffix after
// " · ", shortened in the middle so its start and end stay visible. The
// tooltip shows the path alone.
Text {
    id: pathText

    // The path's bytes (a text is taken as UTF-8).
    required property var path
    property string suffix: ""
    // The path as shown, without the suffix: the tooltip's text.
    readonly property string shownPath: KitFormat.tildePath(path)

    text: KitFormat.pathWithSuffix(path, suffix)
    textFormat: Text.PlainText
    font: Theme.captionFont
    color: Theme.textTertiary
    elide: Text.ElideMiddle
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    Accessible.name: shownPath

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: shownPath
}
