import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// A measuring screen while it works: the pulsing mark, what it does, where,
// how far (when known), a readout (the children) and Stop.
Item {
    id: state

    required property string symbol
    required property string title
    property string path: ""
    // undefined: no track
    property var fraction: undefined
    property bool stoppable: false
    property color tint: Theme.accent
    default property alias readout: readoutRow.data
    signal stop()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width, 520)
        spacing: 12

        PeltoMark {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 6
            symbol: state.symbol
            tint: state.tint
            pulsing: true
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: state.title
            textFormat: Text.PlainText
            font: Theme.statusTitleFont
            color: Theme.textPrimary
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 480
            text: state.path.length > 0 ? KitFormat.tildePath(state.path) : " "
            textFormat: Text.PlainText
            font: Theme.monoCaptionFont
            color: Theme.textTertiary
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        Item {
            id: track
            objectName: "progressTrack"
            visible: state.fraction !== undefined && state.fraction !== null
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 300
            implicitHeight: 6
            Accessible.role: Accessible.ProgressBar
            Accessible.name: state.title
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.hairline
            }
            Rectangle {
                height: parent.height
                radius: height / 2
                color: state.tint
                width: StatusText.workingTrackFill(state.fraction, track.width, track.height)
                Behavior on width {
                    enabled: !Theme.reduceMotion
                    NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
                }
            }
        }
        RowLayout {
            id: readoutRow
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 2
            spacing: 24
        }
        QuietButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            visible: state.stoppable
            text: "Stop"
            onClicked: state.stop()
        }
    }
}
