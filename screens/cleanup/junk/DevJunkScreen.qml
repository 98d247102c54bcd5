pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// The "Developer Junk" pane: what the developer-cache measurement found, by
// tier, with what each costs to remove; ticked items move to the Trash
// after one confirmation.
Item {
    id: screen
    objectName: "devJunkScreen"

    DevJunkScreenState {
        id: junkState
    }

    // True only while a legend click changes the tier filter, so that change
    // eases (0.15 s, ease-out) and nothing else does; never with reduced motion.
    property bool filterEasing: false
    function changeFilter(tier) {
        filterEasing = !Theme.reduceMotion
        junkState.toggleFilter(tier)
        filterEasing = false
    }
    RowHover {
        id: rowHover
    }
    RowActionsMenu {
        id: rowMenu
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    EmptyStateView {
        anchors.fill: parent
        visible: AppModel.junk.state.isIdle
        symbol: "hammer.fill"
        title: junkState.idleTitle
        message: junkState.idleMessage
        actionTitle: "Scan for Junk"
        tint: Theme.teal
        onAction: junkState.startMeasuring()
    }

    WorkingState {
        anchors.fill: parent
        visible: AppModel.junk.state.isScanning
        symbol: "hammer.fill"
        title: "Measuring developer caches"
        path: AppModel.junk.status
        stoppable: true
        tint: Theme.teal
        onStop: junkState.stopMeasuring()
    }

    EmptyStateView {
        anchors.fill: parent
        visible: AppModel.junk.state.isFailed
        symbol: "exclamationmark.triangle"
        title: "Scan failed"
        message: AppModel.junk.state.message
        tint: Theme.accent
    }

    Item {
        id: results
        objectName: "junkResults"
        anchors.fill: parent
        visible: AppModel.junk.state.isDone

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            PaneHeader {
                Layout.fillWidth: true
                Figure {
                    objectName: "junkSelectedFigure"
                    value: junkState.selectedText
                    label: "selected"
                    tint: Theme.accent
                }
                Text {
                    objectName: "junkTotalLine"
                    Layout.alignment: Qt.AlignVCenter
                    text: junkState.totalText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: Theme.digitsCaptionFont
                    color: Theme.textTertiary
                    maximumLineCount: 1
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 12
                }
            }

            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AsNeeded

                ColumnLayout {
                    id: blocks
                    x: 20
                    width: scroller.availableWidth - 40
                    spacing: 18

                    Item {
                        Layout.preferredHeight: 2
                    }
                    RemovalSlot {
                        Layout.fillWidth: true
                        showsReceipt: junkState.showsReceipt
                        removing: junkState.removing
                        progress: junkState.removalProgress
                        outcome: junkState.receiptOutcome
                        movedLines: junkState.movedLines
                        onDismissed: junkState.dismissReceipt()
                    }
                    EmptyStateView {
                        objectName: "junkNothingFound"
                        Layout.fillWidth: true
                        visible: junkState.nothingFound
                        symbol: "checkmark.seal"
                        title: "Nothing found"
                        message: junkState.nothingFoundMessage
                        tint: Theme.accent
                    }
                    JunkLegend {
                        Layout.fillWidth: true
                        chips: junkState.legendRows
                        onChipClicked: tier => screen.changeFilter(tier)
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.safeCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.cautionCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.reviewCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.nodeModulesCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    Text {
                        objectName: "junkIncompleteNotice"
                        Layout.fillWidth: true
                        visible: junkState.showsIncompleteNotice
                        text: junkState.incompleteNotice
                        textFormat: Text.PlainText
                        font: Theme.captionFont
                        color: Theme.textSecondary
                        wrapMode: Text.Wrap
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.candidatesCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    JunkCardView {
                        Layout.fillWidth: true
                        card: junkState.worthALookCard
                        eases: screen.filterEasing
                        hover: rowHover
                        menu: rowMenu
                    }
                    Item {
                        Layout.preferredHeight: 2 + selectionBar.reservedHeight
                    }
                }
            }
        }

        SelectionActionBar {
            id: selectionBar
            objectName: "junkSelectionBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            count: junkState.selectedCount
            bytes: junkState.selectedBytes
            noun: "item"
            busy: AppModel.isRemoving
            note: junkState.licenceNote
            onDeselect: junkState.deselect()
            onConfirm: confirm.open()
        }

        TrashConfirmDialog {
            id: confirm
            heading: junkState.confirmTitle
            message: junkState.confirmMessage
            onConfirmed: junkState.moveSelectionToTrash()
        }
    }
}
