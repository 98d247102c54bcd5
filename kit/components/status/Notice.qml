import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A banner: a symbol, a title with an optional detail, then the caller's
// actions (the children of the notice), on a panel of the notice's tint.
Item {
    id: notice

    required property string symbol
    required property color tint
    required property string title
    property string detail: ""
    // Lines the title may take before it is cut short: more where the
    // notice is narrow and its title must be read whole.
    property int titleLines: 1
    default property alias actions: actionsRow.data

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 20

    TintedPanel {
        anchors.fill: parent
        tint: notice.tint
        cornerRadius: Theme.noticeRadius
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        Item {
            Layout.preferredWidth: 20
            Layout.preferredHeight: icon.height
            SymbolIcon {
                id: icon
                anchors.centerIn: parent
                symbol: notice.symbol
                tint: notice.tint
                size: Theme.pixelSizeOf(Theme.headlineFont)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: notice.title
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
                wrapMode: notice.titleLines > 1 ? Text.Wrap : Text.NoWrap
                elide: Text.ElideRight
                maximumLineCount: notice.titleLines
            }
            Text {
                Layout.fillWidth: true
                visible: notice.detail.length > 0
                text: notice.detail
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font: Theme.captionFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
        }

        RowLayout {
            id: actionsRow
            Layout.leftMargin: 8
            spacing: 8
        }
    }
}
