import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The "Storage Map" pane: the drill path and controls on top, the map (or
// the ranked list) beside the inspector. Everything it shows comes from the
// model; what it changes goes through the model.
Item {
    id: screen
    objectName: "storageMapScreen"

    MapScreenState {
        id: mapState
        currentFolder: AppModel.currentFolder
        lenses: AppModel.mapFilters
        pinned: AppModel.selectedNode
        hovered: canvas.hovered
    }
    Component.onCompleted: mapState.recomputeListRows()


    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        MapHeaderBar {
            Layout.fillWidth: true
            state: mapState
        }

        RowLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Rectangle {
                    anchors.fill: parent
                    visible: !mapState.showsList
                    color: Theme.deepBackground

                    MapCanvas {
                        id: canvas
                        objectName: "mapCanvas"
                        anchors.fill: parent
                        anchors.margins: 9
                        folder: AppModel.currentFolder
                        pinned: AppModel.selectedNode
                        depth: AppModel.settings.mapDepth
                        lenses: AppModel.mapFilters
                        Accessible.role: Accessible.Canvas
                        Accessible.name: canvas.accessibleLabel
                        onPinRequested: node => AppModel.selectedNode = node
                        onDrillRequested: node => AppModel.drill(node)
                        onRevealRequested: node => Desktop.showInFolder(node.path)
                        onContextMenuRequested: (x, y) => {
                            if (canvas.menuTarget.isNull)
                                return
                            tileMenu.popupFor(canvas.menuTarget.path)
                        }
                    }
                    MapActionsMenu {
                        id: tileMenu
                        objectName: "mapTileMenu"
                    }
                }

                // Built only in list mode, so the hidden list never reaches
                // assistive technology; its rows live in the screen's state.
                Loader {
                    id: listLoader
                    anchors.fill: parent
                    active: mapState.showsList
                    Component.onCompleted: listLoader.setSource("MapListPane.qml", { "state": mapState })
                }
            }

            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 1
                color: Theme.hairline
            }

            MapInspectorPanel {
                objectName: "mapInspector"
                Layout.fillHeight: true
                Layout.preferredWidth: MapRules.inspectorWidth(body.width)
                node: mapState.inspectedNode
            }
        }
    }
}
