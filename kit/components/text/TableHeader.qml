import QtQuick
import Corvalinth.Kit

// The header line of a table card: a section header padded 12 left and
// right, 10 above and 8 below.
Item {
    id: header

    required property string title
    property string detail: ""
    default property alias trailing: section.trailing

    implicitWidth: section.implicitWidth + 24
    implicitHeight: section.implicitHeight + 18

    SectionHeader {
        id: section
        x: 12
        y: 10
        width: header.width - 24
        title: header.title
        detail: header.detail
    }
}
