import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// The name filter of the applications tab.
Rectangle {
    id: field

    property string text: ""
    signal edited(string text)

    implicitWidth: 160
    implicitHeight: input.implicitHeight + 10
    radius: Theme.rowRadius
    color: Theme.surface
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline

    FocusRing {
        shown: input.activeFocus
        cornerRadius: parent.radius
    }
    SymbolIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        symbol: "magnifyingglass"
        tint: Theme.textTertiary
        size: Theme.pixelSizeOf(Theme.labelStrongFont)
    }
    TextField {
        id: input
        objectName: "appsFilter"
        anchors.left: glass.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        placeholderText: "Filter"
        placeholderTextColor: Theme.textTertiary
        color: Theme.textPrimary
        font: Theme.bodyFont
        background: null
        text: field.text
        Accessible.name: "Filter"
        onTextEdited: field.edited(text)
    }
}
