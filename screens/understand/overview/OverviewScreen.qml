pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The "Overview" pane: how full the disk is, what can go now and at what
// cost, where the space went and what changed. One scrolling page; every
// figure and text comes from OverviewState, every action goes to the model.
Item {
    id: screen
    objectName: "overviewScreen"

    OverviewState {
        id: pageState
        width: page.width
        onOpenTrashRequested: Desktop.openTrash()
        onShowInFolderRequested: path => Desktop.showInFolder(path)
        onRowMenuRequested: path => rowMenu.popupFor(path)
    }

    RowActionsMenu {
        id: rowMenu
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Flickable {
        id: page
        objectName: "overviewPage"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 22
            y: 20
            width: page.width - 44
            spacing: 22

            OverviewDiskCard {
                Layout.fillWidth: true
                overview: pageState
            }

            RunningScanCard {
                Layout.fillWidth: true
                visible: pageState.scanning
                progress: AppModel.progress
                stalled: AppModel.stalledPaths
                onCancel: AppModel.cancelScan()
            }

            Notice {
                objectName: "scanFailedNotice"
                Layout.fillWidth: true
                visible: pageState.scanFailed
                symbol: "exclamationmark.triangle"
                tint: Theme.danger
                title: "Scan failed"
                detail: pageState.failureMessage
            }

            GridLayout {
                objectName: "tileGrid"
                Layout.fillWidth: true
                columns: pageState.tileColumns
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: pageState.tiles
                    OverviewSourceTile {
                        required property var row
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        Layout.fillHeight: true
                        tile: row
                        onAction: action => pageState.tileAction(row.id, action)
                    }
                }
            }

            OverviewAttentionBanner {
                objectName: "partialScanBanner"
                Layout.fillWidth: true
                visible: pageState.showsPartialBanner
                symbol: "exclamationmark.triangle"
                text: pageState.partialScanText
                BrandLinkButton {
                    text: "Scan Again"
                    font: Theme.withWeight(Theme.captionFont, Font.Medium)
                    onClicked: pageState.scanAgain()
                }
            }

            // Biggest items and what changed: side by side when wide,
            // stacked when narrow.
            GridLayout {
                objectName: "lowerSections"
                Layout.fillWidth: true
                visible: pageState.showsBiggest || pageState.showsChanges
                columns: pageState.isWide ? 2 : 1
                columnSpacing: 32
                rowSpacing: 22

                OverviewBiggestSection {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    Layout.alignment: Qt.AlignTop
                    visible: pageState.showsBiggest
                    overview: pageState
                }
                OverviewChangeSection {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    Layout.alignment: Qt.AlignTop
                    visible: pageState.showsChanges
                    overview: pageState
                }
            }

            ColumnLayout {
                objectName: "footNotes"
                Layout.fillWidth: true
                visible: pageState.showsFootNotes
                spacing: 4
                OverviewFootNote {
                    Layout.fillWidth: true
                    visible: pageState.otherVolumesNote.length > 0
                    symbol: "externaldrive"
                    text: pageState.otherVolumesNote
                }
                OverviewFootNote {
                    Layout.fillWidth: true
                    visible: pageState.growthNote.length > 0
                    symbol: "eye"
                    text: pageState.growthNote
                }
            }
        }
    }

    OverviewEmptyTrashDialog {
        overview: pageState
        anchors.centerIn: parent
    }
}
