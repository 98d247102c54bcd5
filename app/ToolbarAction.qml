import QtQuick
import QtQuick.Controls.Basic
import Corvalinth.App
import Corvalinth.Kit
import Corvalinth.Model

// The pane's own action at the trailing end of the toolbar: measure again,
// stop, or the scan menu.
Item {
    id: slot

    implicitWidth: WindowFacts.actionKind === "scanMenu" ? menu.implicitWidth : button.implicitWidth
    implicitHeight: Math.max(menu.implicitHeight, button.implicitHeight)
    width: implicitWidth
    height: implicitHeight

    QuietButton {
        id: button
        anchors.verticalCenter: parent.verticalCenter
        visible: WindowFacts.actionKind !== "scanMenu"
        text: WindowFacts.actionLabel
        symbol: WindowFacts.actionSymbol
        enabled: WindowFacts.actionEnabled
        ToolTip.visible: hovered
        ToolTip.text: WindowFacts.actionHelp
        ToolTip.delay: 600
        onClicked: Shell.runToolbarAction(WindowFacts.actionKind)
    }

    ScanMenu {
        id: menu
        anchors.verticalCenter: parent.verticalCenter
        visible: WindowFacts.actionKind === "scanMenu"
        prominent: false
        wholeDiskByDefault: AppModel.settings.wholeDiskByDefault
        homeFolder: Shell.homeFolder
    }
}
