pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Understand

// What can be given back: a headline, the figure (or a kicker when there is
// nothing yet), a sentence, the next steps and, for mixed costs, a legend.
ColumnLayout {
    id: column

    required property OverviewState overview

    spacing: 0

    Text {
        objectName: "reclaimHeadline"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: column.overview.headline
        textFormat: Text.PlainText
        font: Theme.bodyMediumFont
        color: Theme.textSecondary
    }

    Row {
        objectName: "reclaimFigure"
        Layout.topMargin: 2
        visible: column.overview.showsFigure
        spacing: 5
        Accessible.role: Accessible.StaticText
        Accessible.name: column.overview.figureNumber + " " + column.overview.figureUnit

        Text {
            id: number
            text: column.overview.figureNumber
            textFormat: Text.PlainText
            font: Theme.bigNumberFont
            color: Theme.textPrimary
            Accessible.ignored: true
        }
        Text {
            anchors.baseline: number.baseline
            visible: text.length > 0
            text: column.overview.figureUnit
            textFormat: Text.PlainText
            font: Theme.unitFigureFont
            color: Theme.textSecondary
            Accessible.ignored: true
        }
    }

    Text {
        objectName: "reclaimKicker"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Layout.topMargin: 4
        visible: !column.overview.showsFigure
        text: column.overview.kicker
        textFormat: Text.PlainText
        font: Theme.kickerFont
        color: Theme.textPrimary
    }

    Text {
        objectName: "reclaimExplanation"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Layout.topMargin: 4
        Layout.fillWidth: true
        Layout.maximumWidth: 440
        text: column.overview.explanation
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }

    Row {
        objectName: "reclaimActions"
        Layout.topMargin: 16
        visible: column.overview.actions.length > 0
        spacing: 10

        Repeater {
            model: column.overview.actions
            Item {
                id: action
                required property var modelData
                implicitWidth: action.modelData.primary ? primary.implicitWidth : quiet.implicitWidth
                implicitHeight: 34

                PrimaryButton {
                    id: primary
                    anchors.fill: parent
                    visible: action.modelData.primary
                    large: true
                    text: action.modelData.label
                    ToolTip.visible: hovered && action.modelData.help.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: action.modelData.help
                    onClicked: column.overview.runAction(action.modelData.index)
                }
                QuietButton {
                    id: quiet
                    anchors.fill: parent
                    visible: !action.modelData.primary
                    large: true
                    text: action.modelData.label
                    ToolTip.visible: hovered && action.modelData.help.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: action.modelData.help
                    onClicked: column.overview.runAction(action.modelData.index)
                }
            }
        }
    }

    RowLayout {
        objectName: "reclaimLegend"
        Layout.topMargin: 16
        Layout.fillWidth: true
        Layout.maximumWidth: 460
        visible: column.overview.legend.length > 0
        spacing: 8

        Repeater {
            model: column.overview.legend
            OverviewLegendEntry {
                required property var modelData
                Layout.fillWidth: true
                entry: modelData
                onClicked: column.overview.openLargest(modelData.cost)
            }
        }
    }
}
