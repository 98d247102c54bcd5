import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The sidebar's header: the mark, the product's name and its short version.
Row {
    id: lockup

    spacing: 9
    Accessible.role: Accessible.StaticText
    Accessible.name: StatusText.lockupAccessibleName()

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: StatusText.lockupHelp()

    BrandMark {
        anchors.verticalCenter: parent.verticalCenter
        size: 19
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Corvalinth"
        textFormat: Text.PlainText
        font: Theme.withLetterSpacing(Theme.brandNameFont, 0.2)
        color: Theme.textPrimary
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 2
        text: StatusText.lockupVersionText()
        textFormat: Text.PlainText
        font: Theme.smallCapsFont
        color: Theme.textTertiary
        Accessible.ignored: true
    }
}
