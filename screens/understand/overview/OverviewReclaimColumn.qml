pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit
import Corvalinth.Understand

// What can be given back: a headline, the figure (or a kicker when there is
// nothing yet), a sentence, the next steps and, for mixed costs, a legend.
Column {
    id: column

    required property OverviewState overview

    // Positioners, not layouts: the legend and the kicker come and go while
    // the page shows, and each change must move what lies under it and the
    // card's height at once.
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
        topPadding: 2
        visible: column.overview.showsFigure
        spacing: 5
        Accessible.role: Accessible.StaticText
        Accessible.name: column.overview.figureNumber + " " + column.overview.figureUnit

        RollingNumber {
            id: number
            text: column.overview.figureNumber
            font: Theme.bigNumberFont
            color: Theme.textPrimary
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
        topPadding: 4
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
        topPadding: 4
        width: Math.min(440, column.width)
        text: column.overview.explanation
        textFormat: Text.PlainText
        font: Theme.bodyFont
        color: Theme.textSecondary
        wrapMode: Text.Wrap
    }

    Row {
        objectName: "reclaimActions"
        topPadding: 16
        visible: column.overview.actions.length > 0
        spacing: 10

        Repeater {
            model: column.overview.actions
            Item {
                id: action
                required property var modelData
                implicitWidth: action.modelData.primary ? primary.implicitWidth : quiet.implicitWidth
                implicitHeight: 34
                width: implicitWidth
                height: implicitHeight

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

    // The legend's entries share one row while each fits its texts there,
    // else take a line each; the row is at most 460 wide unless the entries
    // need more to sit side by side, and never wider than the column.
    Item {
        objectName: "reclaimLegend"
        width: Math.min(column.width, Math.max(460, legend.implicitWidth))
        height: 16 + legend.height
        visible: column.overview.legend.length > 0

        FlowLayout {
            id: legend
            y: 16
            width: parent.width
            spacing: 8
            lineSpacing: 8
            fillRows: true

            Repeater {
                model: column.overview.legend
                OverviewLegendEntry {
                    required property var modelData
                    entry: modelData
                    onClicked: column.overview.openLargest(modelData.cost)
                }
            }
        }
    }
}
