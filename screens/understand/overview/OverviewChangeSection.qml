pragma ComponentBehavior: Bound
import QtQuick
import Corvalinth.Kit
import Corvalinth.Understand

// "What changed": the files that landed in the chosen window, or the
// folders that grew since the last scan.
PaneSection {
    id: section
    objectName: "changeSection"

    required property OverviewState overview
    // True just while the lists ease to their new length after "Show …";
    // any other change of the lists is shown at once.
    property bool listsEasing: false

    title: "What changed"
    detail: section.overview.changeDetail
    railAligned: true

    Column {
        width: section.width
        spacing: 12

        Row {
            objectName: "changeChips"
            leftPadding: 32
            spacing: 4
            Repeater {
                model: section.overview.windowChips
                OverviewChip {
                    required property var row
                    text: row.name
                    selected: row.selected
                    help: row.help
                    onClicked: section.overview.chooseWindow(row.window)
                }
            }
            OverviewChip {
                visible: section.overview.showsGrowthChip
                text: "since last scan"
                selected: section.overview.showingGrowth
                help: "Show what grew since the last scan"
                onClicked: section.overview.showGrowth()
            }
        }

        // Arrivals.
        Column {
            width: section.width
            visible: !section.overview.showingGrowth
            spacing: 12

            Text {
                objectName: "nothingNew"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                leftPadding: 32
                visible: !section.overview.showsArrivalLists
                text: section.overview.nothingNewText
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
            }
            Row {
                objectName: "arrivalTotals"
                leftPadding: 32
                visible: section.overview.showsArrivalLists
                spacing: 6
                Text {
                    id: totalsFigure
                    text: section.overview.totalsFigure
                    textFormat: Text.PlainText
                    font: Theme.smallNumberFont
                    color: Theme.accent
                }
                Text {
                    anchors.baseline: totalsFigure.baseline
                    text: section.overview.totalsCaption
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                }
            }
            // The lists grow and shrink with a short ease when expanded or
            // collapsed (none with reduced motion).
            Item {
                width: section.width
                visible: section.overview.showsArrivalLists
                height: arrivalLists.implicitHeight
                clip: true
                Behavior on height {
                    enabled: section.listsEasing && !Theme.reduceMotion
                    NumberAnimation { duration: 180; easing.type: Easing.OutQuad }
                }
                Column {
                    id: arrivalLists
                    width: section.width
                    KeyedListView {
                        width: section.width
                        model: section.overview.folderRows
                        delegate: OverviewChangeRow {
                            required property int index
                            width: section.width
                            first: index === 0
                            overview: section.overview
                            symbol: "folder.badge.plus"
                            symbolTint: Theme.accent
                            figureTint: Theme.accent
                        }
                    }
                    Text {
                        visible: section.overview.fileRows.count > 0
                        topPadding: 2
                        leftPadding: 32
                        text: "Largest new files"
                        textFormat: Text.PlainText
                        font: Theme.captionStrongFont
                        color: Theme.textTertiary
                    }
                    KeyedListView {
                        width: section.width
                        model: section.overview.fileRows
                        delegate: OverviewChangeRow {
                            required property int index
                            width: section.width
                            first: index === 0
                            overview: section.overview
                            symbol: "doc.badge.plus"
                            symbolTint: Theme.textSecondary
                            figureTint: Theme.textPrimary
                        }
                    }
                }
            }
        }

        // Growth.
        Item {
            width: section.width
            visible: section.overview.showingGrowth
            height: growthList.implicitHeight
            clip: true
            Behavior on height {
                enabled: section.listsEasing && !Theme.reduceMotion
                NumberAnimation { duration: 180; easing.type: Easing.OutQuad }
            }
            Column {
                id: growthList
                width: section.width
                KeyedListView {
                    width: section.width
                    model: section.overview.growthRows
                    delegate: OverviewChangeRow {
                        required property int index
                        width: section.width
                        first: index === 0
                        overview: section.overview
                        symbol: "arrow.up.right.circle.fill"
                        symbolTint: Theme.warning
                        figureTint: Theme.warning
                    }
                }
            }
        }

        Timer {
            id: easingDone
            interval: 200
            onTriggered: section.listsEasing = false
        }

        Row {
            leftPadding: 32
            topPadding: 2
            visible: section.overview.moreLabel.length > 0
            BrandLinkButton {
                objectName: "moreOrFewer"
                text: section.overview.moreLabel
                font: Theme.withWeight(Theme.captionFont, Font.Medium)
                onClicked: {
                    section.listsEasing = true
                    section.overview.toggleExpanded()
                    easingDone.restart()
                }
            }
        }

        Text {
            objectName: "undatedNote"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            leftPadding: 32
            width: section.width
            visible: !section.overview.showingGrowth && section.overview.undatedNote.length > 0
            text: section.overview.undatedNote
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            wrapMode: Text.Wrap
        }
    }
}
