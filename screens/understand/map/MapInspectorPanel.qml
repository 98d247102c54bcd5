pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The right-hand column of the storage map: what the inspected node is,
// its share, facts, actions and largest children, and the key of kinds.
ScrollView {
    id: panel

    required property var node

    ScrollBar.vertical.policy: ScrollBar.AsNeeded
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
    contentWidth: availableWidth
    background: Rectangle {
        color: Theme.sidebarSurface
    }

    MapInspection {
        id: facts
        node: panel.node
        currentFolder: AppModel.currentFolder
        root: AppModel.root
        scanRootPath: AppModel.scanRootPath
        restoredIsPartial: AppModel.restoredIsPartial
        volume: AppModel.disk.volume
    }

    ColumnLayout {
        id: column
        width: panel.availableWidth - 30
        x: 15
        y: 15
        spacing: 0

        // Title block.
        ColumnLayout {
            visible: facts.hasNode
            Layout.fillWidth: true
            spacing: 5
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "inspectorTitle"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: facts.title
                    textFormat: Text.PlainText
                    font: Theme.titleFont
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                SymbolIcon {
                    id: pin
                    objectName: "inspectorPin"
                    visible: !AppModel.selectedNode.isNull
                    symbol: "pin.fill"
                    tint: Theme.accent
                    size: Theme.pixelSizeOf(Theme.smallCapsFont)
                    Accessible.ignored: false
                    Accessible.role: Accessible.Button
                    Accessible.name: "Unpin"
                    Accessible.onPressAction: AppModel.selectedNode = MapRules.noNode()
                    ToolTip.visible: pinHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Pinned — click to unpin and follow the pointer again"
                    HoverHandler {
                        id: pinHover
                    }
                    TapHandler {
                        onTapped: AppModel.selectedNode = MapRules.noNode()
                    }
                }
            }
            TextEdit {
                id: pathLine
                objectName: "inspectorPath"
                readonly property string fullPath: KitFormat.tildePath(panel.node ? panel.node.path : "")
                Layout.fillWidth: true
                // At most two lines; a longer path loses its head.
                text: MapRules.headTruncated(fullPath, font, width, 2)
                textFormat: TextEdit.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
                wrapMode: TextEdit.WrapAnywhere
                readOnly: true
                selectByMouse: true
            }
        }

        // Share block.
        ColumnLayout {
            visible: facts.showsShare
            Layout.fillWidth: true
            Layout.topMargin: 14
            spacing: 7
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBaseline
                    text: facts.shareCaption
                    textFormat: Text.PlainText
                    font: Theme.captionFont
                    color: Theme.textSecondary
                    elide: Text.ElideRight
                }
                Text {
                    Layout.alignment: Qt.AlignBaseline
                    text: facts.shareText
                    textFormat: Text.PlainText
                    font: Theme.withWeight(Theme.digitsBodyFont, Font.DemiBold)
                    color: Theme.textPrimary
                }
            }
            Rectangle {
                id: track
                Layout.fillWidth: true
                implicitHeight: 8
                radius: Theme.smallRadius
                color: Theme.hairline
                Rectangle {
                    height: parent.height
                    radius: Theme.smallRadius
                    width: Math.max(facts.shareFraction * track.width, 3)
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.lookRevision >= 0 ? Theme.kindColor(facts.displayKind) : "transparent" }
                        GradientStop { position: 1; color: Theme.lookRevision >= 0 ? Theme.kindColorScaledBy(facts.displayKind, 0.78) : "transparent" }
                    }
                }
            }
        }

        MapInspectorDivider { visible: facts.hasNode; Layout.fillWidth: true }

        // Facts.
        ColumnLayout {
            visible: facts.hasNode
            Layout.fillWidth: true
            spacing: 0
            Eyebrow {
                Layout.bottomMargin: 4
                text: "Facts"
                tint: Theme.textTertiary
            }
            Repeater {
                model: facts.facts
                delegate: MapFactRow {
                    required property var modelData
                    Layout.fillWidth: true
                    label: modelData.label
                    value: modelData.value
                }
            }
        }

        MapInspectorDivider { visible: facts.hasNode; Layout.fillWidth: true }

        // Buttons.
        RowLayout {
            visible: facts.hasNode
            Layout.fillWidth: true
            spacing: 8
            QuietButton {
                objectName: "inspectorReveal"
                Layout.fillWidth: true
                text: "Reveal"
                symbol: "folder"
                onClicked: Desktop.showInFolder(panel.node.path)
            }
            Item {
                visible: facts.showsOpen
                Layout.fillWidth: true
                implicitWidth: open.implicitWidth
                implicitHeight: open.implicitHeight
                PrimaryButton {
                    id: open
                    objectName: "inspectorOpen"
                    anchors.fill: parent
                    large: true
                    text: "Open"
                    symbol: "arrow.down.right"
                    onClicked: AppModel.drill(panel.node)
                }
            }
        }

        // Measured vs used.
        MapInspectorDivider { visible: facts.showsMeasured; Layout.fillWidth: true }
        ColumnLayout {
            visible: facts.showsMeasured
            Layout.fillWidth: true
            spacing: 6
            Eyebrow {
                text: "Measured vs used"
                tint: Theme.textTertiary
            }
            Repeater {
                model: facts.measuredFacts
                delegate: MapFactRow {
                    required property var modelData
                    Layout.fillWidth: true
                    label: modelData.label
                    value: modelData.value
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 2
                text: facts.explanation
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
                wrapMode: Text.Wrap
            }
        }

        // Largest inside.
        MapInspectorDivider { visible: facts.largest.length > 0; Layout.fillWidth: true }
        ColumnLayout {
            visible: facts.largest.length > 0
            Layout.fillWidth: true
            spacing: 9
            Eyebrow {
                text: "Largest inside"
                tint: Theme.textTertiary
            }
            Repeater {
                model: facts.largest
                delegate: AbstractButton {
                    id: childButton
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: implicitContentHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: childButton.modelData.name + ", " + childButton.modelData.sizeText
                    onClicked: MapRules.openLargestChild(panel.node, childButton.modelData.node)
                    background: Item {
                        FocusRing {
                            shown: childButton.visualFocus
                            cornerRadius: Theme.smallRadius
                        }
                    }
                    contentItem: ColumnLayout {
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 7
                            Rectangle {
                                implicitWidth: 7
                                implicitHeight: 7
                                radius: Theme.keyRadius
                                color: Theme.lookRevision >= 0 ? Theme.kindColor(childButton.modelData.kind) : "transparent"
                            }
                            Text {
                                Layout.fillWidth: true
                                text: childButton.modelData.name
                                textFormat: Text.PlainText
                                font: Theme.bodyFont
                                color: Theme.textPrimary
                                elide: Text.ElideMiddle
                                maximumLineCount: 1
                            }
                            Text {
                                Layout.leftMargin: 6
                                text: childButton.modelData.sizeText
                                textFormat: Text.PlainText
                                font: Theme.digitsCaptionFont
                                color: Theme.textSecondary
                            }
                        }
                        SizeBar {
                            Layout.fillWidth: true
                            fraction: childButton.modelData.fraction
                            tint: Theme.lookRevision >= 0 ? Theme.kindColor(childButton.modelData.kind) : "transparent"
                        }
                    }
                }
            }
        }

        // Scan problem.
        MapInspectorDivider { visible: facts.problem.length > 0; Layout.fillWidth: true }
        RowLayout {
            visible: facts.problem.length > 0
            Layout.fillWidth: true
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                symbol: "lock.fill"
                tint: Theme.warning
                size: 11
            }
            Text {
                Layout.fillWidth: true
                text: facts.problem
                textFormat: Text.PlainText
                font: Theme.withWeight(Theme.captionFont, Font.Medium)
                color: Theme.warning
                wrapMode: Text.Wrap
            }
        }

        Text {
            visible: !facts.hasNode
            text: "Click a tile"
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textTertiary
        }

        // The key of the folder on display.
        MapInspectorDivider { Layout.fillWidth: true }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 15
            spacing: 9
            Eyebrow {
                text: "Key"
                tint: Theme.textTertiary
            }
            FlowLayout {
                visible: facts.keyKinds.length > 0
                Layout.fillWidth: true
                spacing: 10
                lineSpacing: 7
                Repeater {
                    model: facts.keyKinds
                    delegate: Row {
                        id: keyEntry
                        required property var modelData
                        spacing: 5
                        KindSwatch {
                            anchors.verticalCenter: parent.verticalCenter
                            kind: keyEntry.modelData.kind
                        }
                        Text {
                            text: keyEntry.modelData.title
                            textFormat: Text.PlainText
                            font: Theme.captionFont
                            color: Theme.textSecondary
                        }
                    }
                }
            }
            Text {
                visible: facts.keyKinds.length === 0
                text: "No contents"
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
            }
        }
    }
}
