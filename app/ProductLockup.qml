import QtQuick
import QtQuick.Controls
import Corvalinth.App
import Corvalinth.Kit

// The sidebar's header: the mark, the product name and its version.
Row {
    id: lockup

    spacing: 9
    Accessible.role: Accessible.StaticText
    Accessible.name: Shell.productName + " " + Shell.shortVersion

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: Shell.productName + " " + Shell.versionText
    ToolTip.delay: 600

    ProductMark {
        anchors.verticalCenter: parent.verticalCenter
        size: 19
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: Shell.productName
        textFormat: Text.PlainText
        font: Theme.withLetterSpacing(Theme.headlineFont, 0.2)
        color: Theme.textPrimary
        Accessible.ignored: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        topPadding: 2
        text: Shell.shortVersion.endsWith(".0") ? Shell.shortVersion.slice(0, -2) : Shell.shortVersion
        textFormat: Text.PlainText
        font: Theme.smallCapsFont
        color: Theme.textTertiary
        Accessible.ignored: true
    }
}
