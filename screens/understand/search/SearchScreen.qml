pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand
import Corvalinth.Model

// The search pane: the query's field, its filter chips and status line over
// the hits, the largest files of the scan, or a state that says why there
// is nothing to list.
Rectangle {
    id: screen

    color: Theme.windowBackground

    SearchScreenState {
        id: searchState
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: field, chips, status.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 24
            color: Theme.panelMaterial

            ColumnLayout {
                id: header
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 12
                spacing: 9

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: fieldRow.implicitHeight + 16
                    radius: Theme.rowRadius
                    color: Theme.surface
                    border.width: 1
                    border.color: field.activeFocus ? Theme.withOpacity(Theme.accent, 0.7) : Theme.hairline
                    Behavior on border.color {
                        enabled: !Theme.reduceMotion
                        ColorAnimation { duration: 140; easing.type: Easing.OutCubic }
                    }

                    RowLayout {
                        id: fieldRow
                        anchors.fill: parent
                        anchors.leftMargin: 11
                        anchors.rightMargin: 11
                        anchors.topMargin: 8
                        anchors.bottomMargin: 8
                        spacing: 8
                        SymbolIcon {
                            symbol: "magnifyingglass"
                            tint: Theme.textTertiary
                            size: Theme.pixelSizeOf(Theme.labelStrongFont)
                        }
                        TextField {
                            id: field
                            Layout.fillWidth: true
                            placeholderText: "Find files and folders"
                            placeholderTextColor: Theme.textTertiary
                            font: Theme.withWeight(Theme.titleFont, Font.Normal)
                            color: Theme.textPrimary
                            background: null
                            padding: 0
                            focus: true
                            text: searchState.queryText
                            Accessible.name: "Find files and folders"
                            onTextEdited: searchState.setQueryText(text)
                            Component.onCompleted: forceActiveFocus()
                        }
                        IconButton {
                            visible: field.text.length > 0
                            symbol: "xmark.circle.fill"
                            help: "Clear"
                            onClicked: searchState.setQueryText("")
                        }
                    }
                }

                FlowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    lineSpacing: 6
                    // Keyed by chip, so a toggled chip stays the same item
                    // and keeps the keyboard focus.
                    Repeater {
                        model: searchState.chips
                        FilterChip {
                            required property int chipId
                            required symbol
                            objectName: "searchChip:" + chipId
                            onClicked: searchState.clickChip(chipId, isOn)
                        }
                    }
                }

                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: searchState.statusText
                    textFormat: Text.PlainText
                    font: Theme.digitsCaptionFont
                    color: Theme.textTertiary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Hairline {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }

        // Content.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyStateView {
                anchors.fill: parent
                visible: searchState.contentKind === "empty"
                symbol: searchState.symbol.length > 0 ? searchState.symbol : "magnifyingglass"
                title: searchState.title
                message: searchState.message
                actionTitle: searchState.action
                onAction: searchState.scanHomeFolder()
            }

            // The title stays above the list: a header inside a list view
            // of this file does not load in this Qt.
            SearchListTitle {
                id: listTitle
                anchors.left: parent.left
                anchors.right: parent.right
                visible: searchState.contentKind !== "empty"
                shown: searchState.contentKind === "largest"
                text: searchState.title
                hint: searchState.message
            }

            ListView {
                id: list
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: listTitle.bottom
                anchors.bottom: parent.bottom
                visible: searchState.contentKind !== "empty"
                clip: true
                model: searchState.hits
                boundsBehavior: Flickable.StopAtBounds
                bottomMargin: 20
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: searchState.contentKind === "largest" ? searchState.title : "Search results"

                delegate: SearchHitCell {
                    width: list.width
                    rowCount: list.count
                    hasTree: searchState.hasTree
                    onShowOnMap: path => searchState.showOnMap(path)
                    onContextMenu: path => rowMenu.popupFor(path)
                }
            }
        }
    }

    RowActionsMenu {
        id: rowMenu
    }
}
