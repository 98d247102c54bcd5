import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The storage map's lenses: one chip per lens, and "Clear" while any is on.
ColumnLayout {
    id: lenses

    spacing: 7

    Rectangle {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        implicitHeight: 1
        color: Theme.hairline
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 2

        Eyebrow {
            text: qsTr("Lenses")
            tint: Theme.textTertiary
        }
        Item {
            Layout.fillWidth: true
        }
        ClearLink {
            visible: AppModel.mapFilters.length > 0
        }
    }

    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.bottomMargin: 4
        spacing: 4

        Repeater {
            model: WindowFacts.lenses
            delegate: FilterChip {
                required property var modelData
                label: modelData.label
                symbol: modelData.symbol
                isOn: AppModel.mapFilters.indexOf(modelData.raw) >= 0
                onClicked: AppModel.toggleMapFilter(modelData.raw)
            }
        }
    }

    component ClearLink: AbstractButton {
        id: clear
        text: qsTr("Clear")
        hoverEnabled: true
        Accessible.name: text
        contentItem: Text {
            text: clear.text
            textFormat: Text.PlainText
            font: Theme.withWeight(Theme.captionFont, Font.Medium)
            color: Theme.accent
            opacity: clear.hovered ? 0.8 : 1
        }
        background: Item {
            FocusRing {
                shown: clear.visualFocus
                cornerRadius: Theme.smallRadius
            }
        }
        onClicked: Shell.clearLenses()
    }
}
