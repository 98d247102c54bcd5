import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model

// One folder or file an application keeps in the home folder: its tick,
// tier, category, what removing it costs, and where it is.
Item {
    id: supportRow

    required property var entry

    readonly property bool ticked: AppModel.selectedSupportItems.indexOf(entry.path) >= 0

    implicitHeight: line.implicitHeight + 10
    opacity: entry.removable ? 1 : 0.55

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: actions.popupFor(supportRow.entry.path)
    }
    RowActionsMenu {
        id: actions
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 9

        AppsCheckBox {
            objectName: "supportCheck"
            checked: supportRow.ticked
            enabled: supportRow.entry.removable
            text: supportRow.entry.checkLabel
            Accessible.name: supportRow.entry.checkLabel
            onClicked: {
                AppModel.toggleSupportItem(supportRow.entry.path)
                checked = Qt.binding(() => supportRow.ticked)
            }
        }
        Item {
            Layout.preferredWidth: 62
            implicitHeight: tierPill.implicitHeight
            Pill {
                id: tierPill
                text: supportRow.entry.tierText
                filled: true
                tint: supportRow.entry.tier === "safe" ? Theme.safe
                    : supportRow.entry.tier === "caution" ? Theme.warning : Theme.danger
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 100
            Layout.minimumWidth: 0
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 7
                Text {
                    text: supportRow.entry.category
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    id: consequence
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    visible: supportRow.entry.consequence.length > 0
                    text: supportRow.entry.consequence
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    HoverHandler { id: consequenceHover }
                    ToolTip.visible: consequenceHover.hovered
                    ToolTip.text: supportRow.entry.consequence
                }
                Row {
                    visible: supportRow.entry.shared
                    spacing: 3
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "arrow.triangle.branch"
                        tint: Theme.textTertiary
                        size: Theme.pixelSizeOf(Theme.captionFont)
                    }
                    Text {
                        text: "shared"
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textTertiary
                        HoverHandler { id: sharedHover }
                        ToolTip.visible: sharedHover.hovered
                        ToolTip.text: supportRow.entry.sharedHelp
                    }
                }
                Row {
                    visible: supportRow.entry.hasLicence
                    spacing: 3
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "key"
                        tint: Theme.warning
                        size: Theme.pixelSizeOf(Theme.captionFont)
                    }
                    Text {
                        text: "licence inside"
                        textFormat: Text.PlainText
                        font: Theme.withWeight(Theme.captionFont, Font.Medium)
                        color: Theme.warning
                        HoverHandler { id: licenceHover }
                        ToolTip.visible: licenceHover.hovered
                        ToolTip.text: "Removing this may take a licence key with it"
                    }
                }
                Item {
                    Layout.fillWidth: !consequence.visible
                }
            }
            PathText {
                Layout.fillWidth: true
                path: supportRow.entry.path
            }
        }
        SizeText {
            bytes: supportRow.entry.size
            tint: Theme.textPrimary
        }
        RevealButton {
            path: supportRow.entry.path
        }
    }
}
