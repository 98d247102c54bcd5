import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The centred state of a pane with nothing to show: a symbol, a title, a
// message and up to two buttons.
Item {
    id: state

    required property string symbol
    required property string title
    required property string message
    property string actionTitle: ""
    property string secondaryTitle: ""
    property color tint: Theme.accent

    signal action()
    signal secondaryAction()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(420, state.width - 48)
        spacing: 10

        IconChip {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            symbol: state.symbol
            tint: state.tint
            size: 56
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: state.title
            textFormat: Text.PlainText
            font: Theme.titleFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: state.message
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            spacing: 8
            visible: state.actionTitle.length > 0

            PrimaryButton {
                text: state.actionTitle
                large: true
                onClicked: state.action()
            }
            QuietButton {
                visible: state.secondaryTitle.length > 0
                text: state.secondaryTitle
                large: true
                onClicked: state.secondaryAction()
            }
        }
    }
}
