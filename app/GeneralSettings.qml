import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvalinth.App
import Corvalinth.Model

// The four settings. The scan location and the preselection live in the
// settings store; the map depth and the comparison floor go through the model.
ColumnLayout {
    id: general

    readonly property var depths: [
        { text: qsTr("1 — one level"), value: 1 },
        { text: qsTr("2 — nested"), value: 2 },
        { text: qsTr("3 — deeply nested"), value: 3 }
    ]
    readonly property var floors: [
        { text: qsTr("1 MB"), value: 1000000 },
        { text: qsTr("10 MB"), value: 10000000 },
        { text: qsTr("50 MB"), value: 50000000 },
        { text: qsTr("500 MB"), value: 500000000 }
    ]

    function indexOf(choices, value) {
        for (let i = 0; i < choices.length; ++i)
            if (choices[i].value === value)
                return i
        return -1
    }

    spacing: 12

    Item { implicitHeight: 4 }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        SettingsLabel {
            text: qsTr("Scan button measures:")
        }
        ButtonGroup { id: place }
        SettingsRadio {
            text: qsTr("Home folder")
            ButtonGroup.group: place
            checked: !AppModel.settings.wholeDiskByDefault
            onToggled: if (checked) AppModel.settings.wholeDiskByDefault = false
        }
        SettingsRadio {
            text: qsTr("Whole disk")
            ButtonGroup.group: place
            checked: AppModel.settings.wholeDiskByDefault
            onToggled: if (checked) AppModel.settings.wholeDiskByDefault = true
        }
        SettingsCaption {
            text: qsTr("Other file systems are listed, not entered.")
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            Layout.fillWidth: true
            SettingsLabel {
                Layout.fillWidth: true
                text: qsTr("Storage Map depth:")
            }
            SettingsCombo {
                model: general.depths
                textRole: "text"
                currentIndex: general.indexOf(general.depths, AppModel.settings.mapDepth)
                displayText: currentIndex >= 0 ? currentText : String(AppModel.settings.mapDepth)
                Accessible.name: qsTr("Storage Map depth: %1").arg(displayText)
                onActivated: index => AppModel.settings.mapDepth = general.depths[index].value
            }
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        RowLayout {
            Layout.fillWidth: true
            SettingsLabel {
                Layout.fillWidth: true
                text: qsTr("Compare files of at least:")
            }
            SettingsCombo {
                model: general.floors
                textRole: "text"
                currentIndex: general.indexOf(general.floors, AppModel.settings.duplicateMinimumSize)
                displayText: currentIndex >= 0 ? currentText : Shell.bytesText(AppModel.settings.duplicateMinimumSize)
                Accessible.name: qsTr("Compare files of at least: %1").arg(displayText)
                onActivated: index => AppModel.settings.duplicateMinimumSize = general.floors[index].value
            }
        }
        SettingsCaption {
            text: qsTr("Lower finds more and reads more bytes from disk.")
        }
    }

    SettingsSection {
        Layout.leftMargin: 16
        Layout.rightMargin: 16

        SettingsCheck {
            text: qsTr("Pre-select safe developer caches")
            checked: AppModel.settings.preselectSafeJunk
            onToggled: AppModel.settings.preselectSafeJunk = checked
        }
        SettingsCaption {
            text: qsTr("Only caches your tools rebuild, and never one holding a licence. Nothing else is ever ticked for you.")
        }
    }

    Item { Layout.fillHeight: true }
}
