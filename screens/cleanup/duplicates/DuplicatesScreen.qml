pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// The "Duplicates" pane: compares the files of the last scan, shows each
// group of identical files with its suggested keeper, and moves the ticked
// copies to the Trash after one confirmation.
Item {
    id: screen
    objectName: "duplicatesScreen"

    DuplicatesScreenState {
        id: dupState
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
        objectName: "duplicatesNoScan"
        anchors.fill: parent
        visible: AppModel.duplicates.state.isIdle && !dupState.hasScan
        symbol: "doc.on.doc.fill"
        title: "No scan to compare"
        message: "Duplicates are found in the last scan rather than by re-reading the disk."
        actionTitle: "Scan Home Folder"
        tint: Theme.violet
        onAction: dupState.scanHomeFolder()
    }

    DuplicatesIntro {
        anchors.fill: parent
        visible: AppModel.duplicates.state.isIdle && dupState.hasScan
        screenState: dupState
    }

    WorkingState {
        objectName: "duplicatesProgress"
        anchors.fill: parent
        visible: AppModel.duplicates.state.isScanning
        symbol: "doc.on.doc.fill"
        title: dupState.progressTitle
        fraction: dupState.progressFraction
        stoppable: true
        tint: Theme.violet
        onStop: dupState.stop()

        Stat {
            visible: dupState.showsReadout
            value: dupState.comparedText
            label: "compared"
            tint: Theme.textPrimary
        }
        Stat {
            visible: dupState.showsReadout
            value: dupState.readText
            label: "read"
            tint: Theme.textPrimary
        }
    }

    EmptyStateView {
        anchors.fill: parent
        visible: AppModel.duplicates.state.isFailed
        symbol: "exclamationmark.triangle"
        title: "Can't compare yet"
        message: AppModel.duplicates.state.message
        actionTitle: "Scan Home Folder"
        tint: Theme.accent
        onAction: dupState.scanHomeFolder()
    }

    Item {
        id: results
        objectName: "duplicatesResults"
        anchors.fill: parent
        visible: AppModel.duplicates.state.isDone

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            PaneHeader {
                Layout.fillWidth: true
                Figure {
                    value: dupState.safeText
                    label: "ready to free"
                    tint: Theme.accent
                }
                Text {
                    objectName: "duplicatesHeaderLine"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    text: dupState.headerLine
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: Theme.digitsCaptionFont
                    color: Theme.textTertiary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "duplicatesSelectedLine"
                    visible: dupState.showsSelected
                    text: dupState.selectedLine
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    textFormat: Text.PlainText
                    font: Theme.withWeight(Theme.digitsBodyFont, Font.DemiBold)
                    color: Theme.accent
                }
                QuietButton {
                    objectName: "selectAllButKeepers"
                    text: "Select All but Keepers"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: dupState.selectAllHelp
                    Accessible.description: dupState.selectAllHelp
                    onClicked: dupState.selectAllButKeepers()
                }
            }

            // With no group left, a receipt still says what moved.
            RemovalSlot {
                Layout.fillWidth: true
                Layout.margins: 20
                visible: dupState.groupCount === 0 && (dupState.removing || dupState.showsReceipt)
                showsReceipt: dupState.showsReceipt
                removing: dupState.removing
                progress: dupState.removalProgress
                        outcome: dupState.receiptOutcome
                        movedLines: dupState.movedLines
                onDismissed: dupState.dismissReceipt()
            }
            EmptyStateView {
                objectName: "duplicatesNoneFound"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: dupState.groupCount === 0
                symbol: "checkmark.seal"
                title: dupState.emptyTitle
                message: dupState.emptyMessage
                tint: Theme.accent
            }

            ListView {
                id: groupList
                objectName: "duplicateGroupList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: dupState.groupCount > 0
                clip: true
                model: dupState.groups
                spacing: 18
                topMargin: 20
                bottomMargin: 20 + selectionBar.reservedHeight
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AsNeeded
                }

                // The notices scroll away with the groups, so even the
                // smallest window keeps its height for the list.
                readonly property DuplicatesScreenState screenState: dupState
                header: Qt.createComponent("DuplicatesListHeader.qml")

                // What stands above the groups takes its height after the
                // first layout, and changes with a receipt; the list would
                // keep its place and hide it. A list that shows its top
                // keeps showing it; one scrolled down stays where it is.
                // Only the person moves it away from the top: by pointer,
                // wheel or a key that moves focus inside it. A move the
                // list makes itself, to stay in bounds while the notices
                // take their height, is not theirs.
                property bool showsTop: true
                onContentYChanged: {
                    if (moving || activeFocus)
                        showsTop = contentY <= originY - topMargin + 0.5
                }
                onMovementEnded: showsTop = contentY <= originY - topMargin + 0.5
                onOriginYChanged: keepTopLater.restart()
                onContentHeightChanged: keepTopLater.restart()
                // Once the list has placed what changed.
                Timer {
                    id: keepTopLater
                    interval: 0
                    onTriggered: groupList.keepTop()
                }
                function keepTop() {
                    if (showsTop)
                        contentY = originY - topMargin
                }

                delegate: DuplicateGroupCard {
                    x: 20
                    width: groupList.width - 40
                    screenState: dupState
                    hover: rowHover
                    menu: rowMenu
                }
            }
        }

        SelectionActionBar {
            id: selectionBar
            objectName: "duplicatesSelectionBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            count: dupState.selectedCount
            bytes: dupState.selectedBytes
            noun: "copy"
            busy: AppModel.isRemoving
            note: dupState.selectionNote
            onDeselect: dupState.deselect()
            onConfirm: confirm.open()
        }

        TrashConfirmDialog {
            id: confirm
            heading: dupState.confirmTitle
            message: dupState.confirmMessage
            onConfirmed: dupState.moveSelectionToTrash()
        }
    }
}
