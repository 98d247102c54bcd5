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

    // What the readout says: the words each of its stats gives assistive
    // technology.
    readonly property string readoutSpoken: {
        const parts = []
        for (let i = 0; i < readoutRow.children.length; ++i) {
            const child = readoutRow.children[i]
            if (child.visible && typeof child.spoken === "string" && child.spoken.length > 0)
                parts.push(child.spoken)
        }
        return parts.join(", ")
    }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    // One element for assistive technology: its texts are read together.
    // Stop stays a button of its own.
    Accessible.role: Accessible.StaticText
    Accessible.name: {
        let spoken = state.title
        for (const part of [state.path.length > 0 ? KitFormat.tildePath(state.path) : "",
                            track.visible ? StatusText.workingPercent(state.fraction) : "",
                            state.readoutSpoken])
            if (part.length > 0)
                spoken += ", " + part
        return spoken
    }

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
            Accessible.ignored: true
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
            Accessible.ignored: true
        }
        Item {
            id: track
            objectName: "progressTrack"
            visible: state.fraction !== undefined && state.fraction !== null
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 300
            implicitHeight: 6
            Accessible.ignored: true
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
            // The readout is spoken as part of the whole.
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    if (typeof children[i].spokenByParent === "boolean")
                        children[i].spokenByParent = true
            }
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
