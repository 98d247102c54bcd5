import QtQuick
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The Storage Map pane: the map once a tree is loaded, the progress of a
// running scan, or the invitation to measure.
Item {
    id: pane

    Loader {
        anchors.fill: parent
        sourceComponent: {
            if (!AppModel.root.isNull)
                return pane.map
            return WindowFacts.scanning ? pane.progressCard : pane.empty
        }
    }

    property Component map: Component {
        StorageMapScreen {}
    }

    property Component progressCard: Component {
        Item {
            RunningScanCard {
                anchors.centerIn: parent
                width: Math.min(520, parent.width - 48)
                progress: AppModel.progress
                stalled: AppModel.stalledPaths
                onCancel: AppModel.cancelScan()
            }
        }
    }

    property Component empty: Component {
        EmptyStateView {
            symbol: "square.grid.3x3.topleft.filled"
            title: qsTr("No map yet")
            message: qsTr("Measure a folder and every byte in it becomes a tile, sized by what it takes up.")
            actionTitle: qsTr("Scan Home Folder")
            secondaryTitle: qsTr("Scan Whole Disk")
            tint: Theme.accent
            onAction: AppModel.startScan(Shell.homeFolder)
            onSecondaryAction: AppModel.startScan("/")
        }
    }
}
