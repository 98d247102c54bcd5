import QtQuick
import QtQuick.Dialogs
import Corvalinth.App

// "Choose Folder…": the toolkit's folder chooser; the folder chosen is
// scanned. A file of its own that windows load by name when it is first
// asked for, so the toolkit's dialogs are not loaded while the window
// starts.
FolderDialog {
    id: chooser
    title: qsTr("Choose a Folder to Scan")
    acceptLabel: qsTr("Scan")
    currentFolder: Shell.homeFolderLink
    onAccepted: Shell.scanChosenFolder(chooser.selectedFolder)
}
