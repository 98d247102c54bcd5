import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// The version, the links, and saving the diagnostic report.
ColumnLayout {
    id: about

    property string reportText: ""

    // The chooser's choice (bytes): written off the GUI thread, or first
    // asked about when it would replace a file.
    function chosen(destination: var) {
        Shell.saveReport(destination, about.reportText, false)
    }

    // Back to the chooser, the chosen name kept, to pick another.
    function chooseAgain() {
        saveWindow.reopen()
    }

    spacing: 12

    Item { implicitHeight: 4 }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            Layout.fillWidth: true
            SettingsLabel {
                Layout.fillWidth: true
                text: qsTr("Version")
            }
            Text {
                text: Shell.versionText
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Version %1").arg(text)
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            spacing: 8
            QuietButton {
                text: qsTr("Release Notes…")
                onClicked: Desktop.openLink(Shell.checkForNewerVersion(), "settings")
            }
            QuietButton {
                text: qsTr("Report a Problem…")
                onClicked: Shell.reportProblem("settings")
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            spacing: 8
            QuietButton {
                text: Shell.preparingReport ? qsTr("Preparing Report…") : qsTr("Save Diagnostic Report…")
                enabled: !Shell.preparingReport && !Shell.savingReport
                onClicked: Shell.prepareReport()
            }
            Spinner {
                visible: Shell.preparingReport
                running: visible
            }
        }
        SettingsCaption {
            text: qsTr("Lists what each cleanup screen would offer on this computer, as plain text you can read before sharing. Nothing is deleted and nothing is sent. Takes about a minute.")
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        QuietButton {
            text: qsTr("Privacy…")
            onClicked: Desktop.openLink(Shell.privacyLink, "settings")
        }
    }

    Item { Layout.fillHeight: true }

    Connections {
        target: Shell
        function onReportReady(text: string, folder: var) {
            about.reportText = text
            saveWindow.present(folder, Shell.reportFileName)
        }
        function onReportReplaceAsked(path: var, title: string, message: string) {
            replaceQuestion.destination = path
            replaceQuestion.title = title
            replaceQuestion.message = message
            replaceQuestion.open()
        }
        function onReportSaved() {
            about.reportText = ""
        }
        function onReportSaveFailed() {
            about.reportText = ""
            failure.title = Shell.saveFailureTitle
            failure.explanation = Shell.saveFailureExplanation
            failure.open()
        }
    }

    // The settings window is too narrow to hold the chooser: it has a
    // window of its own.
    ChooserWindow {
        id: saveWindow
        objectName: "reportSaveWindow"
        title: qsTr("Save Diagnostic Report")
        transientParent: about.Window.window
        onChosen: destination => about.chosen(destination)
        onCancelled: about.reportText = ""
    }

    ConfirmDialog {
        id: replaceQuestion
        objectName: "reportReplaceQuestion"
        property var destination
        confirmText: qsTr("Replace")
        destructive: true
        onConfirmed: Shell.saveReport(replaceQuestion.destination, about.reportText, true)
        onDismissed: about.chooseAgain()
    }

    Dialog {
        id: failure
        objectName: "reportFailure"
        property string explanation: ""
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: 380
        padding: 16
        T.Overlay.modal: ShadowVeil {}
        background: PanelBackground {
            raised: true
        }
        header: Text {
            padding: 16
            bottomPadding: 0
            text: failure.title
            textFormat: Text.PlainText
            font: Theme.bodyMediumFont
            color: Theme.textPrimary
            wrapMode: Text.Wrap
        }
        footer: Item {
            implicitHeight: okButton.implicitHeight + 16

            PrimaryButton {
                id: okButton
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.top: parent.top
                text: qsTr("OK")
                onClicked: failure.accept()
            }
        }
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
