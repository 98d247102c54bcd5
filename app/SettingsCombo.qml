pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Corvalinth.Kit

// A picker of the settings form: the chosen value on a faint rounded field
// with a chevron; the choices drop down on a raised card in the Theme's
// colours, the chosen one ticked.
T.ComboBox {
    id: combo

    hoverEnabled: true
    leftPadding: 10
    rightPadding: 10 + 16
    topPadding: 0
    bottomPadding: 0
    implicitWidth: 190
    implicitHeight: 28
    font: Theme.bodyFont
    opacity: enabled ? 1 : Theme.disabledOpacity

    contentItem: Text {
        verticalAlignment: Text.AlignVCenter
        text: combo.displayText
        textFormat: Text.PlainText
        font: combo.font
        color: Theme.textPrimary
        elide: Text.ElideRight
    }
    indicator: SymbolIcon {
        x: combo.width - width - 10
        y: (combo.height - height) / 2
        symbol: "chevron.down"
        tint: Theme.textSecondary
        size: 11
    }
    background: Rectangle {
        radius: 7
        color: Theme.withOpacity(Theme.textPrimary, combo.pressed || combo.popup.visible ? 0.14
                                 : (combo.hovered ? 0.10 : 0.065))
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline

        FocusRing {
            shown: combo.visualFocus
            cornerRadius: parent.radius
        }
    }

    delegate: T.ItemDelegate {
        id: choice

        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 28
        leftPadding: 28
        rightPadding: 10
        hoverEnabled: true
        highlighted: combo.highlightedIndex === index
        text: modelData[combo.textRole]
        Accessible.name: text

        contentItem: Text {
            verticalAlignment: Text.AlignVCenter
            text: choice.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: choice.highlighted ? Theme.onAccent : Theme.textPrimary
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 5
            color: choice.highlighted ? Theme.accent : "transparent"

            SymbolIcon {
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                visible: combo.currentIndex === choice.index
                symbol: "checkmark"
                tint: choice.highlighted ? Theme.onAccent : Theme.accent
                size: 11
            }
        }
    }

    popup: T.Popup {
        y: combo.height + 4
        width: combo.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: combo.popup.visible ? combo.delegateModel : null
            currentIndex: combo.highlightedIndex
            interactive: false
        }
        background: Item {
            SoftShadow {
                margin: Theme.raisedShadowRadius + Theme.raisedShadowOffsetY
                anchors.fill: parent
                anchors.margins: -margin
                color: Theme.shadow
                blurRadius: Theme.raisedShadowRadius
                cornerRadius: 9
                offsetY: Theme.raisedShadowOffsetY
            }
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: Theme.raisedSurface
                border.width: Theme.hairlineWidth
                border.color: Theme.hairline
            }
        }
    }
}
