import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A warning strip: a symbol, the message (two lines at most), then its
// link buttons (the banner's children), on a faint warning tint.
Item {
    id: banner

    required property string symbol
    required property string text
    default property alias actions: actionsRow.data

    implicitHeight: row.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        radius: Theme.noticeRadius
        color: Theme.withOpacity(Theme.warning, 0.12)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        SymbolIcon {
            symbol: banner.symbol
            tint: Theme.warning
            size: Theme.pixelSizeOf(Theme.headlineFont)
        }
        Text {
            objectName: "bannerText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            text: banner.text
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        Item {
            Layout.minimumWidth: 8
        }
        Row {
            id: actionsRow
            spacing: 12
        }
    }
}
