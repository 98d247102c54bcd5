pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Understand

// The six biggest items directly inside the measured folder, each with a
// bar against the biggest; a folder opens on the storage map.
PaneSection {
    id: section
    objectName: "biggestSection"

    required property OverviewState overview

    title: section.overview.biggestTitle
    trailing: [
        BrandLinkButton {
            text: "Storage Map"
            font: Theme.withWeight(Theme.captionFont, Font.Medium)
            onClicked: section.overview.openStorageMap()
        }
    ]

    Item {
        width: 1
        height: 4
    }
    KeyedListView {
        width: section.width
        spacing: 4
        model: section.overview.biggestRows
        delegate: OverviewBiggestRow {
            required property var row
            width: section.width
            item: row
            overview: section.overview
        }
    }
}
