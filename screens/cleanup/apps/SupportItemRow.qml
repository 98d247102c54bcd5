import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Cleanup

// One folder or file an application keeps in the home folder: its tick,
// tier, category, what removing it costs, and where it is. A row of the
// application's support list model; acts on its key (the path's bytes).
Item {
    id: supportRow

    required property AppsScreenState screenState
    required property var key
    // The item's path bytes, as the key is: what Show in Folder and the menu act on.
    required property var path
    required property string category
    required property double size
    required property string tier
    required property string tierText
    required property string consequence
    required property bool shared
    required property string sharedHelp
    required property bool hasLicence
    required property bool removable
    required property string checkLabel
    required property bool checked

    implicitHeight: line.implicitHeight + 10
    opacity: removable ? 1 : 0.55

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: actions.popupFor(supportRow.path)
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

        TickBox {
            objectName: "supportCheck"
            ticked: supportRow.checked
            enabled: supportRow.removable
            name: supportRow.checkLabel
            onClicked: supportRow.screenState.toggleSupportItem(supportRow.key)
        }
        Item {
            Layout.preferredWidth: 62
            implicitHeight: tierPill.implicitHeight
            Pill {
                id: tierPill
                text: supportRow.tierText
                filled: true
                tint: supportRow.tier === "safe" ? Theme.safe
                    : supportRow.tier === "caution" ? Theme.warning : Theme.danger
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
                    text: supportRow.category
                    textFormat: Text.PlainText
                    font: Theme.bodyMediumFont
                    color: Theme.textPrimary
                    maximumLineCount: 1
                }
                Text {
                    id: consequence
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    visible: supportRow.consequence.length > 0
                    text: supportRow.consequence
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    HoverHandler { id: consequenceHover }
                    ToolTip.visible: consequenceHover.hovered
                    ToolTip.text: supportRow.consequence
                }
                Row {
                    visible: supportRow.shared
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
                        ToolTip.text: supportRow.sharedHelp
                    }
                }
                Row {
                    visible: supportRow.hasLicence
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
                path: supportRow.path
            }
        }
        SizeText {
            bytes: supportRow.size
            tint: Theme.textPrimary
        }
        RevealButton {
            path: supportRow.path
        }
    }
}
