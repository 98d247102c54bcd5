import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// The popover's way to the Search screen: "Open in Search" or "Show all N
// results".
T.Button {
    id: footer

    required property string title
    signal chosen()

    objectName: "toolbarSearchFooter"
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 6
    rightPadding: 6
    topPadding: 5
    bottomPadding: 5
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    implicitHeight: topPadding + bottomPadding + implicitContentHeight
    Accessible.role: Accessible.Button
    Accessible.name: title
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Size and kind filters live on the Search screen"
    onClicked: footer.chosen()

    background: Rectangle {
        radius: Theme.swatchRadius
        color: footer.hovered ? Theme.subtleFill : "transparent"
    }

    contentItem: RowLayout {
        spacing: 6
        Text {
            objectName: "toolbarSearchFooterTitle"
            Layout.fillWidth: true
            text: footer.title
            textFormat: Text.PlainText
            font: Theme.withWeight(Theme.captionFont, Font.Medium)
            color: Theme.accent
        }
        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: "arrow.right"
            tint: Theme.accent
            size: Theme.pixelSizeOf(Theme.captionFont)
        }
    }
}
