pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit

// One clean-up source: its name, what it holds (or that it is being or not
// yet measured), a note, and its next step.
Item {
    id: tile

    // {id, name, symbol, tint, look, progressText, figure, figureIsEmpty,
    //  stateText, note, buttons: [{action, label, enabled}]}
    required property var tile
    signal action(string action)

    objectName: "tile-" + tile.tile.id
    implicitHeight: Math.max(132, content.implicitHeight + 28)
    Accessible.role: Accessible.Grouping
    Accessible.name: tile.tile.name

    PanelBackground {
        anchors.fill: parent
        cornerRadius: Theme.cardRadius
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6

        // As wide as the tile, so a name longer than the room ends in "…".
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 4
            spacing: 9
            IconChip {
                symbol: tile.tile.symbol
                tint: (Theme.lookRevision, Theme.colorNamed(tile.tile.tint))
                size: 28
            }
            Text {
                objectName: "tileName"
                Layout.fillWidth: true
                text: tile.tile.name
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        RowLayout {
            Layout.preferredHeight: 34
            Layout.fillWidth: true
            visible: tile.tile.look === "measuring"
            spacing: 6
            BusyIndicator {
                implicitWidth: 16
                implicitHeight: 16
                running: parent.visible
            }
            Text {
                objectName: "tileProgress"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: tile.tile.progressText
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }

        Text {
            objectName: "tileFigure"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            visible: tile.tile.look === "measured"
            text: tile.tile.figure
            textFormat: Text.PlainText
            font: Theme.largeNumberFont
            color: tile.tile.figureIsEmpty ? Theme.textTertiary : Theme.textPrimary
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.pixelSizeOf(Theme.largeNumberFont) * 0.7
            maximumLineCount: 1
        }

        Text {
            objectName: "tileState"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.preferredHeight: 29
            Layout.fillWidth: true
            visible: tile.tile.look === "notMeasured"
            text: tile.tile.stateText
            textFormat: Text.PlainText
            font: Theme.tileStateFont
            color: Theme.textTertiary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "tileNote"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: tile.tile.note
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Item {
            Layout.fillHeight: true
        }

        Row {
            visible: tile.tile.look !== "measuring"
            spacing: 12
            Repeater {
                model: tile.tile.buttons
                QuietButton {
                    required property var modelData
                    text: modelData.label
                    enabled: modelData.enabled
                    onClicked: tile.action(modelData.action)
                }
            }
        }
    }
}
