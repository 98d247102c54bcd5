pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// The results under the toolbar's search field: the first hits, the filter
// note and the way to the Search screen. It never takes the keyboard focus,
// so typing goes on in the field while it shows.
Popup {
    id: popover

    required property ToolbarSearchState searchState

    objectName: "toolbarSearchPopover"
    x: Math.round((parent.width - width) / 2)
    y: parent.height + arrowSide * 0.75 + 2
    width: 380
    padding: 6
    modal: false
    focus: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    // The side of the square whose corner makes the arrow.
    readonly property real arrowSide: 12

    // The model's decision drives the popup; a dismissal reports back.
    Connections {
        target: popover.searchState
        function onShowingResultsChanged() {
            if (popover.searchState.showingResults)
                popover.open()
            else
                popover.close()
        }
    }
    onClosed: popover.searchState.showingResults = false

    background: Item {
        PanelBackground {
            anchors.fill: parent
            cornerRadius: popover.searchState.popoverRadius
            raised: true
        }
        // The arrow pointing up at the field.
        Rectangle {
            width: popover.arrowSide
            height: popover.arrowSide
            x: Math.round((parent.width - width) / 2)
            y: -height / 2
            rotation: 45
            color: Theme.surface
            border.width: Theme.hairlineWidth
            border.color: Theme.hairline
        }
        // Covers the arrow's lower half, so only its tip stands out.
        Rectangle {
            x: Math.round((parent.width - width) / 2)
            y: Theme.hairlineWidth
            width: popover.arrowSide * 1.5
            height: popover.arrowSide
            color: Theme.surface
        }
    }

    ColumnLayout {
        width: popover.availableWidth
        spacing: 0

        RowLayout {
            objectName: "toolbarSearchSearching"
            visible: popover.searchState.content === "searching"
            Layout.margins: 12
            spacing: 8
            Spinner {
                running: parent.visible
            }
            Text {
                text: "Searching…"
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Text {
            objectName: "toolbarSearchNoMatch"
            visible: popover.searchState.content === "noMatch"
            Layout.margins: 12
            Layout.fillWidth: true
            text: popover.searchState.noMatchText
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: Theme.captionFont
            color: Theme.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ColumnLayout {
            visible: popover.searchState.content === "results"
            Layout.fillWidth: true
            spacing: 0

            Repeater {
                model: popover.searchState.listedHits
                delegate: ColumnLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    Hairline {
                        visible: entry.index > 0
                        inset: 10
                        Layout.fillWidth: true
                    }
                    ToolbarSearchHitRow {
                        Layout.fillWidth: true
                        hit: entry.modelData
                        help: popover.searchState.hitHelp
                        moreInside: popover.searchState.moreInside(entry.modelData.containedMatches)
                        onChosen: {
                            if (!popover.searchState.openHit(entry.index))
                                Desktop.showInFolder(entry.modelData.path)
                        }
                    }
                }
            }

            Hairline {
                visible: popover.searchState.filterNote.length > 0
                Layout.fillWidth: true
            }
            ToolbarSearchFilterNote {
                visible: popover.searchState.filterNote.length > 0
                Layout.fillWidth: true
                note: popover.searchState.filterNote
                onCleared: popover.searchState.clearFilters()
            }
            Hairline {
                Layout.fillWidth: true
            }
            ToolbarSearchFooter {
                Layout.fillWidth: true
                title: popover.searchState.footerTitle
                onChosen: popover.searchState.openSearch()
            }
        }
    }
}
