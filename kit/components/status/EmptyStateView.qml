import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A pane with nothing to show yet, or nothing found: the still mark, a
// title, a message that is never cut, and up to two buttons.
Item {
    id: empty

    required property string symbol
    required property string title
    required property string message
    property string actionTitle: ""
    property bool hasAction: true
    property string secondaryTitle: ""
    property bool hasSecondaryAction: true
    property color tint: Theme.accent
    signal action()
    signal secondaryAction()

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    FontMetrics {
        id: messageMetrics
        font: Theme.messageFont
    }

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 420)
        spacing: 0

        PeltoMark {
            Layout.alignment: Qt.AlignHCenter
            symbol: empty.symbol
            tint: empty.tint
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.title
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
            font: Theme.emptyStateTitleFont
            color: Theme.textPrimary
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: messageMetrics.height + 2
            text: empty.message
            textFormat: Text.PlainText
            // What the pane says instead of its content: read out too.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.messageFont
            color: Theme.textSecondary
        }
        RowLayout {
            objectName: "buttonRow"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            visible: empty.actionTitle.length > 0 || empty.secondaryTitle.length > 0
            spacing: 10
            PrimaryButton {
                visible: empty.actionTitle.length > 0 && empty.hasAction
                large: true
                text: empty.actionTitle
                onClicked: empty.action()
            }
            QuietButton {
                visible: empty.secondaryTitle.length > 0 && empty.hasSecondaryAction
                large: true
                text: empty.secondaryTitle
                onClicked: empty.secondaryAction()
            }
        }
    }
}
