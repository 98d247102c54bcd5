import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// The in-app preview of one file: an image scaled to fit, the start of a
// text file, or the item's facts. Runnable files are never handed to
// another program from here. Screens never make one: they call
// Preview.show(path), and the window's PreviewHost shows it here.
Dialog {
    id: dialog

    function show(itemPath) {
        loader.read(itemPath)
        open()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 80 : 640, 720)
    height: Math.min(parent ? parent.height - 80 : 480, 560)
    modal: true
    title: loader.name
    padding: 16

    PreviewLoader {
        id: loader
    }

    T.Overlay.modal: ShadowVeil {}
    background: Rectangle {
        color: Theme.raisedSurface
        radius: Theme.cardRadius
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline
    }
    header: Text {
        text: dialog.title
        textFormat: Text.PlainText
        font: Theme.headlineFont
        color: Theme.textPrimary
        elide: Text.ElideMiddle
        padding: 16
        bottomPadding: 0
    }

    contentItem: ColumnLayout {
        spacing: 10

        Image {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: loader.kind === "image"
            source: loader.imageSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 1400
            sourceSize.height: 1400
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: loader.kind === "text"
            TextArea {
                readOnly: true
                text: loader.text
                textFormat: TextEdit.PlainText
                font: Theme.monoCaptionFont
                color: Theme.textPrimary
                wrapMode: TextEdit.WrapAnywhere
                background: null
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: loader.kind === "facts" || loader.kind === "missing" || loader.kind === "loading"
            spacing: 6
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                symbol: "doc.text"
                tint: Theme.textTertiary
                size: 40
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: loader.kind === "missing" ? "This item is no longer there." : loader.typeName
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                text: loader.sizeText
                textFormat: Text.PlainText
                font: Theme.digitsCaptionFont
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: "Size"
            }
            Text {
                Layout.fillWidth: true
                text: loader.modified.getTime() > 0 ? "Modified " + loader.modified.toLocaleString(Qt.locale(), Locale.ShortFormat) : ""
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.textTertiary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: text.length === 0
            }
            QuietButton {
                text: "Show in Folder"
                onClicked: Desktop.showInFolder(loader.path)
            }
            QuietButton {
                visible: loader.mayOpen
                text: "Open"
                onClicked: Desktop.openWithDefaultProgram(loader.path)
            }
            PrimaryButton {
                text: "Close"
                onClicked: dialog.close()
            }
        }
    }
}
