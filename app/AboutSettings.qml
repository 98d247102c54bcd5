import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The version, the links, and saving the diagnostic report.
ColumnLayout {
    id: about

    property string reportText: ""

    // Writes the prepared report to the file the save dialog chose, or shows
    // why it could not be written.
    function saveTo(destination: url) {
        const saved = Shell.saveReport(destination, about.reportText)
        about.reportText = ""
        if (!saved) {
            failure.title = Shell.saveFailureTitle
            failure.explanation = Shell.saveFailureExplanation
            failure.open()
        }
    }

    spacing: 12

    Item { implicitHeight: 4 }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("Version")
                color: Theme.textPrimary
            }
            Label {
                text: Shell.versionText
                color: Theme.textSecondary
                Accessible.name: qsTr("Version %1").arg(text)
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            spacing: 8
            Button {
                text: qsTr("Release Notes…")
                onClicked: Shell.checkForNewerVersion()
            }
            Button {
                text: qsTr("Report a Problem…")
                onClicked: Shell.reportProblem()
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            spacing: 8
            Button {
                text: Shell.preparingReport ? qsTr("Preparing Report…") : qsTr("Save Diagnostic Report…")
                enabled: !Shell.preparingReport
                onClicked: Shell.prepareReport()
            }
            BusyIndicator {
                visible: Shell.preparingReport
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                padding: 0
            }
        }
        SettingsCaption {
            text: qsTr("Lists what each cleanup screen would offer on this computer, as plain text you can read before sharing. Nothing is deleted and nothing is sent. Takes about a minute.")
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        Button {
            text: qsTr("Privacy…")
            onClicked: Shell.openPrivacy()
        }
    }

    Item { Layout.fillHeight: true }

    Connections {
        target: Shell
        function onReportReady(text: string) {
            about.reportText = text
            saveDialog.open()
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "reportSaveDialog"
        title: qsTr("Save Diagnostic Report")
        fileMode: FileDialog.SaveFile
        nameFilters: [qsTr("Plain text (*.txt)")]
        currentFolder: Shell.desktopFolder
        selectedFile: Shell.desktopFolder + "/" + Shell.reportFileName
        onAccepted: about.saveTo(saveDialog.selectedFile)
        onRejected: about.reportText = ""
    }

    Dialog {
        id: failure
        objectName: "reportFailure"
        property string explanation: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 380
        standardButtons: Dialog.Ok
        contentItem: Text {
            text: failure.explanation
            textFormat: Text.PlainText
            font: Theme.bodyFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
