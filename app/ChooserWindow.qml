pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Kit

// A file chooser in a window of its own: the folder shown with its folders
// and, when saving, its text files and the file name, which is whatever the
// person typed (moving between folders keeps it). Save or Return acts on the
// name: a folder's name goes there, a file's name answers `chosen`. In the
// folders-only form the accept button takes the folder picked in the list,
// else the folder shown.
ApplicationWindow {
    id: window

    property string acceptText: qsTr("Save")
    property bool foldersOnly: false
    // Set while `chosen` is answered, so the window's closing is no cancel.
    property bool answered: false

    // The path chosen, as bytes.
    signal chosen(var destination)
    signal cancelled()

    // Shows the chooser in `folder` (bytes) with `name` proposed, its stem
    // selected so typing replaces it and keeps the extension.
    function present(folder: var, name: string) {
        chooser.open(folder, name)
        window.reopen()
    }

    // Back after a question about the chosen name: same folder, same name.
    function reopen() {
        window.answered = false
        window.show()
        window.requestActivate()
        window.focusFirst()
    }

    // The name when saving, else the list.
    function focusFirst() {
        if (window.foldersOnly) {
            list.forceActiveFocus()
            return
        }
        nameField.forceActiveFocus()
        const dot = nameField.text.lastIndexOf(".")
        nameField.select(0, dot > 0 ? dot : nameField.text.length)
    }

    function cancel() {
        window.close()
    }

    width: 640
    height: 480
    minimumWidth: 520
    minimumHeight: 400
    flags: Qt.Dialog
    modality: Qt.WindowModal
    color: Theme.windowBackground
    palette.toolTipBase: Theme.raisedSurface
    palette.toolTipText: Theme.textPrimary
    onClosing: if (!window.answered) window.cancelled()

    FileChooser {
        id: chooser
        objectName: "fileChooser"
        foldersOnly: window.foldersOnly
        onChosen: destination => {
            window.answered = true
            window.close()
            window.chosen(destination)
        }
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: window.cancel()
    }
    Shortcut {
        sequence: "Alt+Up"
        enabled: !chooser.atRoot
        onActivated: chooser.goUp()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        // Where the file goes: up, home, and the folder shown.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            QuietButton {
                objectName: "chooserUp"
                symbol: "arrow.up"
                text: qsTr("Up")
                enabled: !chooser.atRoot
                Accessible.name: qsTr("Enclosing Folder")
                onClicked: chooser.goUp()
            }
            QuietButton {
                text: qsTr("Home")
                onClicked: chooser.goHome()
            }
            SymbolIcon {
                Layout.leftMargin: 4
                symbol: "folder"
                tint: Theme.textSecondary
                size: Theme.pixelSizeOf(Theme.bodyFont)
            }
            Text {
                objectName: "chooserFolder"
                Layout.fillWidth: true
                text: chooser.folderText
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
                elide: Text.ElideMiddle
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Folder %1").arg(text)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Theme.surface
            border.width: Theme.hairlineWidth
            border.color: Theme.hairline
            clip: true

            ListView {
                id: list
                objectName: "chooserList"
                anchors.fill: parent
                anchors.margins: 4
                model: chooser.entries
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: chooser.listName
                ScrollBar.vertical: ScrollBar {}

                // A new listing starts with no row chosen, so no file's name
                // replaces the typed one unasked.
                Connections {
                    target: chooser
                    function onListingChanged() {
                        list.currentIndex = -1
                    }
                }
                // Folders only: the row the cursor is on is the folder chosen.
                onCurrentIndexChanged: if (window.foldersOnly) chooser.pickRow(list.currentIndex)

                // Return opens a folder or saves over a file; Space takes a
                // file's name into the name field.
                Keys.onReturnPressed: chooser.enterRow(list.currentIndex)
                Keys.onEnterPressed: chooser.enterRow(list.currentIndex)
                Keys.onSpacePressed: chooser.pickRow(list.currentIndex)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace && !chooser.atRoot) {
                        chooser.goUp()
                        event.accepted = true
                    }
                }

                delegate: ChooserRow {
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: {
                        list.currentIndex = index
                        chooser.pickRow(index)
                    }
                    onDoubleClicked: chooser.enterRow(index)
                }
            }

            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: chooser.emptyText
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textSecondary
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: !window.foldersOnly
            spacing: 8

            Text {
                text: qsTr("Name:")
                textFormat: Text.PlainText
                font: Theme.bodyFont
                color: Theme.textPrimary
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: nameField.implicitHeight + 10
                radius: Theme.rowRadius
                color: Theme.surface
                border.width: Theme.hairlineWidth
                border.color: Theme.strongHairline

                FocusRing {
                    shown: nameField.activeFocus
                    cornerRadius: parent.radius
                }
                TextField {
                    id: nameField
                    objectName: "chooserName"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 0
                    color: Theme.textPrimary
                    selectionColor: Theme.accent
                    selectedTextColor: Theme.onAccent
                    font: Theme.bodyFont
                    background: null
                    text: chooser.name
                    Accessible.name: qsTr("File name")
                    onTextEdited: chooser.name = text
                    onAccepted: chooser.accept()
                }
            }
        }

        Text {
            objectName: "chooserProblem"
            Layout.fillWidth: true
            visible: chooser.problem.length > 0
            text: chooser.problem
            textFormat: Text.PlainText
            font: Theme.captionFont
            color: Theme.danger
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            // Folders only: what the accept button takes.
            SymbolIcon {
                visible: window.foldersOnly
                symbol: "folder"
                tint: Theme.accent
                size: Theme.pixelSizeOf(Theme.bodyFont)
            }
            Text {
                objectName: "chooserChoice"
                Layout.fillWidth: true
                visible: window.foldersOnly
                text: chooser.choiceText
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
                elide: Text.ElideMiddle
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Chosen folder %1").arg(text)
            }
            Item {
                Layout.fillWidth: true
                visible: !window.foldersOnly
            }
            QuietButton {
                text: qsTr("Cancel")
                onClicked: window.cancel()
            }
            PrimaryButton {
                text: window.acceptText
                enabled: chooser.canAccept
                onClicked: chooser.accept()
            }
        }
    }
}
