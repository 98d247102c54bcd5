import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The About panel: the mark, the name, the version and build, and the credits.
Dialog {
    id: about

    anchors.centerIn: T.Overlay.overlay
    modal: true
    width: 360
    title: qsTr("About Corvalinth")
    standardButtons: Dialog.Close

    contentItem: ColumnLayout {
        spacing: 10

        BrandMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            size: 56
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: Shell.productName
            textFormat: Text.PlainText
            font: Theme.titleFont
            color: Theme.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Version %1").arg(Shell.versionText)
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 6
            horizontalAlignment: Text.AlignHCenter
            text: Shell.aboutCredits
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
