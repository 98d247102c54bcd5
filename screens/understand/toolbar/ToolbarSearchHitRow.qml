import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Corvalinth.Kit

// One hit in the toolbar's results popover: its kind, name, where it lives
// and its size. The whole row is the button.
T.Button {
    id: row

    required property var hit
    required property string help
    required property string moreInside
    signal chosen()

    objectName: "toolbarSearchHit"
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    leftPadding: 6
    rightPadding: 6
    topPadding: 5
    bottomPadding: 5
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    implicitHeight: topPadding + bottomPadding + implicitContentHeight
    Accessible.role: Accessible.Button
    Accessible.name: row.hit.name
    Accessible.description: row.help
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: help
    onClicked: row.chosen()

    background: Rectangle {
        radius: Theme.swatchRadius
        color: row.pressed ? Theme.pressedFill : (row.hovered ? Theme.subtleFill : "transparent")
    }

    contentItem: RowLayout {
        spacing: 9

        KindSwatch {
            Layout.alignment: Qt.AlignVCenter
            kind: row.hit.kind
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: row.hit.name
                textFormat: Text.PlainText
                font: Theme.bodyMediumFont
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            PathText {
                Layout.fillWidth: true
                path: row.hit.path
            }
            Text {
                visible: row.moreInside.length > 0
                text: row.moreInside
                textFormat: Text.PlainText
                font: Theme.captionFont
                color: Theme.accent
            }
        }
        Item {
            Layout.minimumWidth: 10
            Layout.preferredWidth: 10
        }
        SizeText {
            Layout.alignment: Qt.AlignVCenter
            bytes: row.hit.size
            tint: Theme.textPrimary
        }
    }

    // The shared context menu of a file or folder.
    RowMenuArea {
        onClicked: actions.popupFor(row.hit.path)
    }
    RowActionsMenu {
        id: actions
    }
}
