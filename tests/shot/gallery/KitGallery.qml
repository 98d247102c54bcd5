import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// Every kit component in its states, on one page.
Item {
    id: gallery

    implicitWidth: 1160
    implicitHeight: 780

    readonly property var tableRows: [
        { path: "/home/user/Movies/Holiday 2024/day-one.mov", kind: 1, bytes: 4812000000, suffix: "" },
        { path: "/home/user/Downloads/ubuntu-24.04-desktop-amd64.iso", kind: 8, bytes: 6114000000, suffix: "2 days old" },
        { path: "/home/user/Projects/site/node_modules", kind: 7, bytes: 1500000, suffix: "" },
        { path: "/var/tmp/report.txt", kind: 5, bytes: 999, suffix: "" }
    ]

    PaneHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right

        IconChip { symbol: "square.grid.3x3.topleft.filled"; tint: Theme.accent; size: 28 }
        ColumnLayout {
            spacing: 0
            Text { text: "Kit Gallery"; font: Theme.titleFont; color: Theme.textPrimary }
            Text { text: "Every component of Corvalinth.Kit in its states"; font: Theme.captionFont; color: Theme.textTertiary }
        }
        Item { Layout.fillWidth: true }
        BrandLinkButton { text: "Open Trash"; symbol: "trash" }
        QuietButton { text: "Deselect" }
        PrimaryButton { text: "Move to Trash…"; symbol: "trash" }
    }

    RowLayout {
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        spacing: 20

        // Column one: text, figures and a table card.
        ColumnLayout {
            Layout.preferredWidth: 420
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 14

            PaneSection {
                Layout.fillWidth: true
                title: "Biggest items"
                detail: "4 of 1,204"
                trailing: BrandLinkButton { text: "Show all" }

                TableCard {
                    width: parent.width
                    items: gallery.tableRows
                    header: TableHeader {
                        title: "Largest files"
                        detail: "12.4 GB"
                        QuietButton { text: "Refresh"; symbol: "arrow.clockwise" }
                    }
                    row: RowLayout {
                        required property var item
                        spacing: 8
                        height: 34
                        KindSwatch { Layout.leftMargin: 12; kind: parent.item.kind }
                        PathText {
                            Layout.fillWidth: true
                            path: parent.item.path
                            suffix: parent.item.suffix
                        }
                        SizeText { Layout.rightMargin: 12; bytes: parent.item.bytes; tint: Theme.textPrimary }
                    }
                }
            }

            PanelBackground {
                Layout.fillWidth: true
                Layout.preferredHeight: 96
                raised: true

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 8
                    Eyebrow { text: "Scan progress"; tint: Theme.accent }
                    RowLayout {
                        spacing: 24
                        Stat { value: "182,094"; label: "files"; tint: Theme.textPrimary }
                        Stat { value: "48.2 GB"; label: "measured"; tint: Theme.textPrimary }
                        Stat { value: "12,410/s"; label: "rate"; tint: Theme.textPrimary }
                        Stat { value: "3"; label: "skipped"; tint: Theme.warning }
                    }
                }
            }

            HeroBackground {
                Layout.fillWidth: true
                Layout.preferredHeight: 110

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 6
                    Figure { value: "38.6 GB"; label: "can be given back"; tint: Theme.textPrimary }
                    SectionHeader {
                        Layout.fillWidth: true
                        title: "Home folder"
                        detail: "210 GB used"
                        Pill { text: "Complete"; tint: Theme.safe; filled: true }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }

        // Column two: notices, chips, buttons and the flow.
        ColumnLayout {
            Layout.preferredWidth: 330
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 14

            TintedPanel {
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                tint: Theme.warning

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    SymbolIcon { symbol: "exclamationmark.triangle.fill"; tint: Theme.warning; size: 16 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { text: "3 folders could not be read"; font: Theme.headlineFont; color: Theme.textPrimary }
                        Text { Layout.fillWidth: true; text: "They are left out of these totals."; font: Theme.captionFont; color: Theme.textSecondary; elide: Text.ElideRight }
                    }
                }
            }
            TintedPanel {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                tint: Theme.safe

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    SymbolIcon { symbol: "checkmark.circle.fill"; tint: Theme.safe; size: 16 }
                    Text { text: "Moved 12 items to the Trash"; font: Theme.headlineFont; color: Theme.textPrimary }
                }
            }

            Eyebrow { text: "Filter chips in a flow"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                spacing: 8
                lineSpacing: 8
                FilterChip { label: "Everything"; isOn: true }
                FilterChip { label: "Media"; symbol: "play.rectangle"; isOn: false }
                FilterChip { label: "Documents"; symbol: "doc.text"; isOn: false }
                FilterChip { label: "Archives"; symbol: "doc.zipper"; isOn: true }
                FilterChip { label: "Disk images"; symbol: "opticaldiscdrive"; isOn: false }
                FilterChip { label: "Code"; symbol: "chevron.left.forwardslash.chevron.right"; isOn: false }
            }

            Eyebrow { text: "Pills"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                Pill { text: "Safe"; tint: Theme.safe; filled: true }
                Pill { text: "Rebuilds"; tint: Theme.warning; filled: true }
                Pill { text: "Review"; tint: Theme.danger; filled: true }
                Pill { text: "shared"; tint: Theme.accent; filled: false }
                Pill { text: "held back while the app is running"; tint: Theme.violet; filled: true }
            }

            Eyebrow { text: "Buttons"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                spacing: 10
                PrimaryButton { text: "Scan Home Folder"; large: true; symbol: "magnifyingglass" }
                PrimaryButton { text: "Disabled"; enabled: false }
                QuietButton { text: "Choose Folder…"; large: true }
                QuietButton { text: "Disabled"; enabled: false }
                BrandLinkButton { text: "Reveal in Files" }
            }

            Eyebrow { text: "Icon chips"; tint: Theme.textTertiary }
            Row {
                spacing: 10
                IconChip { symbol: "hammer.fill"; tint: Theme.teal; size: 40 }
                IconChip { symbol: "doc.on.doc.fill"; tint: Theme.violet; size: 40 }
                IconChip { symbol: "app.badge"; tint: Theme.orange; size: 40 }
                IconChip { symbol: "trash.fill"; tint: Theme.slate; size: 40 }
                IconChip { symbol: "waveform.path.ecg"; tint: Theme.pink; size: 40 }
                IconChip { symbol: "externaldrive"; tint: Theme.blue; size: 40 }
            }
            Item { Layout.fillHeight: true }
        }

        // Column three: the palette, the kinds and every symbol.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 330
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 10

            Eyebrow { text: "Colours"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                spacing: 4
                lineSpacing: 4
                Repeater {
                    model: Theme.colorNames()
                    Rectangle {
                        required property string modelData
                        width: 24
                        height: 24
                        radius: 5
                        color: Theme.lookRevision >= 0 ? Theme.colorNamed(modelData) : "transparent"
                        border.width: 1
                        border.color: Theme.hairline
                    }
                }
            }

            Eyebrow { text: "File kinds"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                spacing: 10
                lineSpacing: 6
                Repeater {
                    model: ["Folders", "Video", "Images", "Audio", "Archives", "Documents", "Code", "Developer", "Disk images", "Other"]
                    Row {
                        id: kindEntry
                        required property string modelData
                        required property int index
                        spacing: 5
                        KindSwatch { anchors.verticalCenter: parent.verticalCenter; kind: kindEntry.index }
                        Text { text: kindEntry.modelData; font: Theme.captionFont; color: Theme.textSecondary }
                    }
                }
            }

            Eyebrow { text: "Symbols"; tint: Theme.textTertiary }
            FlowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 300
                spacing: 6
                lineSpacing: 6
                Repeater {
                    model: Theme.symbolNames()
                    Rectangle {
                        id: symbolTile
                        required property string modelData
                        width: 30
                        height: 30
                        radius: 7
                        color: Theme.subtleFill
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: symbolTile.modelData
                            tint: Theme.textSecondary
                            size: 14
                        }
                    }
                }
            }

            Eyebrow { text: "Well by depth"; tint: Theme.textTertiary }
            Row {
                spacing: 6
                Repeater {
                    model: 5
                    Rectangle {
                        required property int index
                        width: 36
                        height: 24
                        radius: 4
                        color: Theme.lookRevision >= 0 ? Theme.containerWell(index) : "transparent"
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
