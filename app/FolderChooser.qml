import QtQuick
import Corvalinth.App
import Corvalinth.Model

// "Choose Folder…": the file chooser in its folders-only form, starting in
// the home folder; the folder chosen is scanned by its bytes. A file of its
// own that windows load by name when it is first asked for.
ChooserWindow {
    id: folders

    function open() {
        folders.present(Shell.homeFolder, "")
    }

    title: qsTr("Choose a Folder to Scan")
    acceptText: qsTr("Scan")
    foldersOnly: true
    onChosen: path => AppModel.startScan(path)
}
