import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// The "Apps & Leftovers" pane: every installed application with the data it
// keeps in the home folder, and what removed applications left behind.
// Everything shown comes from the model through the screen's state; every
// change goes through the model.
Rectangle {
    id: screen
    objectName: "appsScreen"
    color: Theme.windowBackground

    AppsScreenState {
        id: view
    }


    EmptyStateView {
        anchors.fill: parent
        visible: AppModel.apps.state.isIdle
        symbol: "square.stack.3d.up.fill"
        title: "See what each app really takes"
        message: "Measures every app with the containers and caches it keeps elsewhere, and finds what removed apps left behind. Takes about ten seconds. Nothing is removed."
        actionTitle: "Scan Applications"
        hasSecondaryAction: false
        tint: Theme.orange
        onAction: AppModel.scanApps()
    }

    WorkingState {
        anchors.fill: parent
        visible: AppModel.apps.state.isScanning
        symbol: "square.stack.3d.up.fill"
        title: "Measuring applications"
        path: AppModel.apps.progress.status
        fraction: view.progressFraction
        stoppable: true
        tint: Theme.orange
        onStop: AppModel.cancelAppScan()

        Repeater {
            model: view.progressReadout
            Stat {
                required property var modelData
                value: modelData.value
                label: modelData.label
                tint: Theme.textPrimary
            }
        }
    }

    EmptyStateView {
        anchors.fill: parent
        visible: AppModel.apps.state.isFailed
        symbol: "exclamationmark.triangle"
        title: "Scan failed"
        message: AppModel.apps.state.message
        hasAction: false
        hasSecondaryAction: false
        tint: Theme.accent
    }

    ColumnLayout {
        anchors.fill: parent
        visible: AppModel.apps.state.isDone
        spacing: 0

        PaneHeader {
            Layout.fillWidth: true

            AppsTabPicker {
                objectName: "tabPicker"
                visible: view.availableTabs.length >= 2
                tabs: view.availableTabs
                current: view.currentTab
                onChosen: raw => view.tab = raw
            }
            AppsFilterField {
                visible: view.currentTab === "apps"
                text: view.query
                onEdited: text => view.query = text
            }
            TickBox {
                objectName: "systemAppsToggle"
                visible: view.currentTab === "apps"
                name: "System apps"
                shownText: name
                ticked: view.showSystemApps
                onClicked: view.showSystemApps = !view.showSystemApps
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Include the apps your system's software manager installed"
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 8
                // Keeps the bar's height when the filter is not shown.
                implicitHeight: filterHeight.implicitHeight
                AppsFilterField {
                    id: filterHeight
                    visible: false
                }
            }
            Text {
                objectName: "countLine"
                text: view.countLine
                textFormat: Text.PlainText
                font: Theme.digitsCaptionFont
                color: Theme.textTertiary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ScrollView {
                id: scroller
                objectName: "appsScroller"
                anchors.fill: parent
                contentWidth: availableWidth
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn

                // A change of tab starts again at the top.
                Connections {
                    target: view
                    property string lastTab: view.currentTab
                    function onViewChanged() {
                        if (lastTab !== view.currentTab) {
                            lastTab = view.currentTab
                            scroller.ScrollBar.vertical.position = 0
                        }
                    }
                }

                ColumnLayout {
                    width: scroller.availableWidth
                    spacing: 18

                    Item { implicitHeight: 2 }

                    Loader {
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        active: (AppModel.removals.progress ?? null) !== null
                        visible: active
                        sourceComponent: RemovalBanner {
                            progress: AppModel.removals.progress
                        }
                    }
                    OutcomeReceipt {
                        objectName: "removalReceipt"
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        visible: (AppModel.removals.progress ?? null) === null && view.showsReceipt
                        outcome: AppModel.removals.lastOutcome
                        detail: view.receiptDetail
                        movedLines: view.movedLines
                        onDismissed: AppModel.removals.clearLastOutcome()
                    }

                    Notice {
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        visible: view.currentTab === "apps" && view.rebuildableTitle.length > 0
                        symbol: "arrow.trianglehead.2.clockwise.rotate.90"
                        tint: Theme.accent
                        title: view.rebuildableTitle
                        detail: "Open an app below to clear it without uninstalling. Settings and logins stay."
                    }

                    AppList {
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        visible: view.currentTab === "apps"
                        screenState: view
                    }

                    LeftoverCard {
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        visible: view.currentTab === "leftovers"
                        screenState: view
                        unclaimed: false
                    }
                    LeftoverCard {
                        Layout.fillWidth: true
                        Layout.leftMargin: 20
                        Layout.rightMargin: 20
                        visible: view.currentTab === "unclaimed"
                        screenState: view
                        unclaimed: true
                    }

                    Item { implicitHeight: 2 + bar.reservedHeight }
                }
            }

            SelectionActionBar {
                id: bar
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                count: view.selectionCount
                bytes: view.selectionBytes
                noun: "folder"
                busy: AppModel.isRemoving
                note: view.selectionNote
                onDeselect: view.deselectAll()
                onConfirm: view.confirmSelection()
            }
        }
    }

    ConfirmDialog {
        objectName: "clearDialog"
        wanted: view.confirmingClear
        title: view.clearTitle
        message: view.clearMessage
        confirmText: "Move to Trash"
        onConfirmed: view.confirmClear()
        onDismissed: view.dismissClear()
    }
    ConfirmDialog {
        objectName: "uninstallDialog"
        wanted: view.pendingUninstall
        title: view.uninstallTitle
        message: view.uninstallMessage
        confirmText: view.uninstallButton
        onConfirmed: view.confirmUninstall()
        onDismissed: view.dismissUninstall()
    }
    ConfirmDialog {
        objectName: "leftoversDialog"
        wanted: view.confirmingLeftovers
        title: view.leftoversTitle
        message: view.leftoversMessage
        confirmText: "Move to Trash"
        onConfirmed: view.confirmLeftovers()
        onDismissed: view.confirmingLeftovers = false
    }
    ConfirmDialog {
        objectName: "unclaimedDialog"
        wanted: view.confirmingUnclaimed
        title: view.unclaimedTitle
        message: view.unclaimedMessage
        confirmText: "Move to Trash"
        onConfirmed: view.confirmUnclaimed()
        onDismissed: view.confirmingUnclaimed = false
    }
}
