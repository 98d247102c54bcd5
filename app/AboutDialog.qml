import QtQuick
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The About panel, in the kit's dialog: the mark, the name, the version and
// build, the credits, and Close. Escape closes it too.
PanelDialog {
    id: about
    objectName: "aboutDialog"

    width: 360
    title: qsTr("About Corvalinth")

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
        PrimaryButton {
            objectName: "aboutClose"
            Layout.topMargin: 12
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: about.close()
        }
    }
}
