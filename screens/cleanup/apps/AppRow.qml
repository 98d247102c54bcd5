pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// One application: what it takes inside and outside its own folder; opened,
// every folder it keeps in the home folder with a tick, and the footer that
// clears the ticked data or uninstalls it.
Column {
    id: row
    objectName: "appRow:" + item.name

    required property var item
    required property AppsScreenState screenState


    readonly property bool isOpen: item.open
    readonly property bool isHovered: item.hovered
    readonly property bool isRemovingThis: item.removing

    // The row header; this program's own entry is shown but never acted on.
    Rectangle {
        objectName: "appHeader"
        width: row.width
        opacity: row.item.isSelf ? 0.55 : 1
        height: header.implicitHeight + 16
        color: row.isHovered ? Theme.subtleFill : "transparent"

        HoverHandler {
            onHoveredChanged: {
                // A row removed under the pointer has no entry left to name.
                const key = row.item ? row.item.key : undefined
                if (key === undefined)
                    return
                hovered ? row.screenState.enterRow(key) : row.screenState.leaveRow(key)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: actions.popupFor(row.item.bundlePath)
        }
        RowActionsMenu {
            id: actions
        }

        RowLayout {
            id: header
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 10

            Image {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                sourceSize.width: 64
                sourceSize.height: 64
                asynchronous: true
                fillMode: Image.PreserveAspectFit
                source: row.screenState.iconSource(row.item.icon, Theme.textTertiary)
                Accessible.ignored: true
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                Layout.minimumWidth: 0
                spacing: 3

                RowLayout {
                    spacing: 7
                    Layout.fillWidth: true
                    Text {
                        Layout.maximumWidth: 360
                        text: row.item.name
                        textFormat: Text.PlainText
                        font: Theme.bodyMediumFont
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        text: row.item.version
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                    }
                    Pill {
                        visible: row.item.isRunning
                        text: "running"
                        tint: Theme.safe
                        filled: true
                    }
                    Text {
                        text: row.item.source
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        visible: row.item.isSelf
                        text: "this app"
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                    }
                    Item { Layout.fillWidth: true }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 9
                    SplitBar {
                        objectName: "appSplitBar"
                        Layout.preferredWidth: 150
                        Layout.alignment: Qt.AlignVCenter
                        barHeight: 5
                        total: Math.max(1, row.item.total)
                        parts: [
                            { label: "App", bytes: row.item.bundleSize, color: row.screenState.appPartColor },
                            { label: "Data", bytes: row.item.dataSize, color: row.screenState.dataPartColor }
                        ]
                    }
                    Text {
                        text: row.item.appText
                        textFormat: Text.PlainText
                        font: Theme.digitsCaptionFont
                        color: Theme.textTertiary
                    }
                    Text {
                        text: row.item.dataText
                        textFormat: Text.PlainText
                        font: Theme.digitsCaptionFont
                        color: row.screenState.dataPartColor
                    }
                    Text {
                        text: row.item.lastUsed
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                        maximumLineCount: 1
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            SizeText {
                bytes: row.item.total
                tint: Theme.textPrimary
            }

            IconButton {
                objectName: "chevron"
                symbol: row.isOpen ? "chevron.up" : "chevron.down"
                help: row.item.hasSupport ? "What it keeps outside the app" : "Nothing outside the app"
                enabled: row.item.hasSupport
                Accessible.name: (row.isOpen ? "Close " : "Open ") + row.item.name
                onClicked: row.screenState.toggleExpanded(row.item.key)
            }

            // Always takes the button's width, so the row never shifts on
            // hover; an app the system manages gets no button at all.
            Item {
                objectName: "uninstallSlot"
                Layout.preferredWidth: sizing.implicitWidth
                Layout.preferredHeight: sizing.implicitHeight

                QuietButton {
                    id: sizing
                    visible: false
                    text: "Uninstall"
                    Accessible.ignored: true
                }
                QuietButton {
                    objectName: "uninstallButton"
                    anchors.fill: parent
                    visible: row.item.offersUninstall
                    Accessible.ignored: !row.item.offersUninstall
                    // While this app is being removed the spinner takes the label's place.
                    text: row.isRemovingThis ? "" : "Uninstall"
                    enabled: !row.item.isSelf && !AppModel.isRemoving
                    opacity: (row.isHovered || row.isOpen || row.isRemovingThis) ? (enabled ? 1 : Theme.disabledOpacity) : 0
                    Accessible.name: "Uninstall " + row.item.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: row.item.removalNote
                    onClicked: row.screenState.requestUninstall(row.item.key)

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        running: row.isRemovingThis
                        visible: running
                    }
                }
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: !row.item.offersUninstall
                    symbol: "lock"
                    tint: Theme.textTertiary
                    size: Theme.pixelSizeOf(Theme.captionFont)
                    Accessible.ignored: false
                    Accessible.role: Accessible.StaticText
                    Accessible.name: row.item.cannotRemove

                    HoverHandler { id: lockHover }
                    ToolTip.visible: lockHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: row.item.cannotRemove
                }
            }
        }
    }

    // The open row's detail.
    Rectangle {
        visible: row.isOpen
        width: row.width
        height: visible ? detail.implicitHeight + 22 : 0
        color: Theme.withOpacity(Theme.deepBackground, 0.5)

        Hairline {
            width: parent.width
        }

        ColumnLayout {
            id: detail
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 11
            spacing: 0

            Eyebrow {
                text: "Kept outside the app"
                tint: Theme.textTertiary
                Layout.bottomMargin: 8
            }
            Repeater {
                model: row.isOpen ? row.item.supportItems : null
                SupportItemRow {
                    Layout.fillWidth: true
                    screenState: row.screenState
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 10

                Text {
                    Layout.fillWidth: true
                    text: row.item.footerNote
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    wrapMode: Text.Wrap
                    color: row.item.footerTone === "warning" ? Theme.warning
                         : row.item.footerTone === "secondary" ? Theme.textSecondary : Theme.textTertiary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                PrimaryButton {
                    objectName: "clearButton"
                    large: true
                    symbol: "sparkles"
                    text: row.item.clearTitle
                    enabled: row.item.canClear && !AppModel.isRemoving
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Move the ticked items to the Trash and leave the app installed"
                    onClicked: row.screenState.requestClear(row.item.key)
                }
                QuietButton {
                    objectName: "uninstallCompletely"
                    visible: row.item.offersUninstall
                    Accessible.ignored: !row.item.offersUninstall
                    text: "Uninstall Completely"
                    enabled: !row.item.isSelf && !AppModel.isRemoving
                    onClicked: row.screenState.requestUninstall(row.item.key)
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: !row.item.offersUninstall
                text: row.item.cannotRemove
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
