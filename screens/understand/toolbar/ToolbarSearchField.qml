import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// The search field in the middle of the window's toolbar. It edits the
// model's one query; on every pane but Search the results show in a popover
// under it while the keyboard focus stays in the field.
Rectangle {
    id: field

    // Whether the keyboard focus is in the text field.
    readonly property bool searchFocused: input.activeFocus
    readonly property ToolbarSearchState searchState: fieldState

    implicitWidth: 300
    implicitHeight: row.implicitHeight + 8
    color: Theme.surface
    radius: fieldState.fieldRadius
    border.width: Theme.hairlineWidth
    border.color: input.activeFocus ? Theme.withOpacity(Theme.accent, 0.7) : Theme.hairline

    Behavior on border.color {
        enabled: !Theme.reduceMotion
        ColorAnimation {
            duration: 140
            easing.type: Easing.OutQuad
        }
    }

    FocusRing {
        shown: input.activeFocus
        cornerRadius: parent.radius
    }

    ToolbarSearchState {
        id: fieldState
        // Ctrl+F: typing then replaces the old query instead of adding to it.
        onFocusRequested: {
            input.forceActiveFocus()
            input.selectAll()
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 6

        SymbolIcon {
            Layout.alignment: Qt.AlignVCenter
            symbol: "magnifyingglass"
            tint: Theme.textTertiary
            size: Theme.pixelSizeOf(Theme.labelStrongFont)
        }

        TextField {
            id: input
            objectName: "toolbarSearchInput"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            padding: 0
            leftPadding: 0
            rightPadding: 0
            background: null
            font: Theme.bodyFont
            color: Theme.textPrimary
            placeholderText: "Search files and folders"
            placeholderTextColor: Theme.textTertiary
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            text: fieldState.text
            Accessible.name: "Search files and folders"
            onTextEdited: fieldState.writeText(text)
            onAccepted: fieldState.openSearch()
            Keys.onEscapePressed: event => {
                event.accepted = fieldState.showingResults
                fieldState.showingResults = false
            }
        }

        IconButton {
            id: clearButton
            objectName: "toolbarSearchClear"
            Layout.alignment: Qt.AlignVCenter
            visible: fieldState.text.length > 0
            symbol: "xmark.circle.fill"
            tint: Theme.textTertiary
            symbolSize: Theme.pixelSizeOf(Theme.labelStrongFont)
            help: "Clear"
            focusPolicy: Qt.NoFocus
            onClicked: fieldState.clearText()
        }
    }

    ToolbarSearchPopover {
        id: popover
        searchState: fieldState
    }
}
