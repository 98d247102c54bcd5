import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.Kit

// A total split into coloured parts, with a legend of the parts that hold
// anything: one row when it fits, else two.
// parts: [{label, bytes, color}] in drawing order.
Column {
    id: split

    required property var parts
    required property real total
    property real barHeight: 8
    property bool showsLegend: false

    readonly property var widths: StatusText.splitBarSegmentWidths(parts.map(p => p.bytes), total, width)
    readonly property var legendParts: parts.filter(p => p.bytes > 0)
    // Where each part starts: every part, even an empty one, is followed by the gap.
    readonly property var starts: widths.map((w, i) => widths.slice(0, i).reduce((x, v) => x + v + 1.5, 0))
    readonly property var segments: parts.map((p, i) => ({
        label: p.label, color: p.color, x: starts[i] ?? 0, width: widths[i] ?? 0, height: barHeight,
        help: p.label + " \u00b7 " + KitFormat.bytes(p.bytes), name: p.label + ", " + KitFormat.bytes(p.bytes)
    }))

    spacing: 6

    Item {
        width: split.width
        height: split.barHeight

        SplitTrack {
            objectName: "splitTrack"
            anchors.fill: parent
            widths: split.widths
            colors: split.parts.map(p => p.color)
            rest: Theme.hairline
            gap: 1.5
            cornerRadius: 2
        }
        // Each part's help and accessible name, over its place on the track.
        Repeater {
            model: split.segments
            Item {
                id: segment
                required property var modelData
                x: modelData.x
                width: modelData.width
                height: modelData.height
                HoverHandler {
                    id: segmentHover
                }
                ToolTip.visible: segmentHover.hovered
                ToolTip.delay: 600
                ToolTip.text: segment.modelData.help
                Accessible.role: Accessible.StaticText
                Accessible.name: segment.modelData.name
            }
        }
    }

    // Measures each legend item at its ideal size.
    Row {
        id: measuring
        visible: false
        Repeater {
            id: measured
            model: split.legendParts
            SplitBarLegendItem {
                required property var modelData
                part: modelData
            }
        }
    }

    Column {
        id: legend
        visible: split.showsLegend && split.legendParts.length > 0
        spacing: 4
        readonly property int firstRow: {
            const widths = []
            for (let i = 0; i < measured.count; ++i)
                widths.push(measured.itemAt(i) ? measured.itemAt(i).implicitWidth : 0)
            return StatusText.splitBarLegendFirstRow(widths, 12, split.width)
        }
        Row {
            spacing: 12
            Repeater {
                model: split.legendParts.slice(0, legend.firstRow)
                SplitBarLegendItem {
                    required property var modelData
                    part: modelData
                }
            }
        }
        Row {
            spacing: 12
            visible: legend.firstRow < split.legendParts.length
            Repeater {
                model: split.legendParts.slice(legend.firstRow)
                SplitBarLegendItem {
                    required property var modelData
                    part: modelData
                }
            }
        }
    }
}
