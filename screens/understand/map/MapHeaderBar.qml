pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The bar over the storage map: the drill path, the hint, the Map/List
// switch and, on the map, the depth control.
Item {
    id: bar

    required property MapScreenState state

    implicitHeight: row.implicitHeight

    BarBackground {
        anchors.fill: parent
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        Flickable {
            id: crumbs
            objectName: "mapBreadcrumb"
            Layout.fillWidth: true
            Layout.preferredHeight: crumbRow.implicitHeight + 16
            contentWidth: crumbRow.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: crumbRow
                y: 8
                spacing: 4

                MapCrumb {
                    title: MapRules.rootCrumbTitle(AppModel.scanRootPath)
                    bytes: MapRules.sizeOf(AppModel.root)
                    current: AppModel.drillPath.length === 0
                    onClicked: AppModel.drillBack(-1)
                }
                Repeater {
                    model: AppModel.drillPath
                    delegate: Row {
                        id: step
                        required property var modelData
                        required property int index
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            symbol: "chevron.compact.right"
                            tint: Theme.textTertiary
                            size: 11
                        }
                        MapCrumb {
                            title: MapRules.nameOf(step.modelData)
                            bytes: MapRules.sizeOf(step.modelData)
                            current: step.index === AppModel.drillPath.length - 1
                            onClicked: AppModel.drillBack(step.index)
                        }
                    }
                }
            }
        }

        Text {
            text: bar.state.headerHint
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
            maximumLineCount: 1
        }

        Rectangle {
            implicitWidth: modes.implicitWidth + 4
            implicitHeight: modes.implicitHeight + 4
            radius: Theme.rowRadius
            color: Theme.hairline
            Row {
                id: modes
                anchors.centerIn: parent
                spacing: 2
                MapSegment {
                    objectName: "mapModeMap"
                    text: "Map"
                    symbol: "square.grid.3x3.topleft.filled"
                    help: "Draw the contents as tiles"
                    selected: !bar.state.showsList
                    onClicked: bar.state.showsList = false
                }
                MapSegment {
                    objectName: "mapModeList"
                    text: "List"
                    symbol: "list.bullet"
                    help: "Rank the biggest files beneath this folder"
                    selected: bar.state.showsList
                    onClicked: {
                        bar.state.showsList = true
                        bar.state.recomputeListRows()
                    }
                }
            }
        }

        Row {
            visible: !bar.state.showsList
            spacing: 8
            Eyebrow {
                anchors.verticalCenter: parent.verticalCenter
                text: "Depth"
                tint: Theme.textTertiary
            }
            Rectangle {
                implicitWidth: depths.implicitWidth + 4
                implicitHeight: depths.implicitHeight + 4
                radius: Theme.rowRadius
                color: Theme.hairline
                Row {
                    id: depths
                    anchors.centerIn: parent
                    spacing: 2
                    Repeater {
                        model: [1, 2, 3]
                        delegate: MapSegment {
                            required property int modelData
                            objectName: "mapDepth" + modelData
                            text: String(modelData)
                            fixedWidth: 24
                            labelFont: Theme.withWeight(Theme.digitsCaptionFont, Font.DemiBold)
                            help: MapRules.depthHelp(modelData)
                            selected: AppModel.settings.mapDepth === modelData
                            onClicked: AppModel.settings.mapDepth = modelData
                        }
                    }
                }
            }
        }
    }
}
