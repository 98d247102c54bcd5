import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit

// The kit's status views, marks and bars in their states, for screenshots.
Item {
    RowLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 20

        ColumnLayout {
            Layout.preferredWidth: 540
            Layout.alignment: Qt.AlignTop
            spacing: 12

            Eyebrow { text: "Notices"; tint: Theme.textTertiary }
            Notice {
                Layout.fillWidth: true
                symbol: "checkmark.circle.fill"
                tint: Theme.safe
                title: "Moved to Trash: 3 duplicates \u00b7 1.2 GB"
                detail: "Freed when the Trash is emptied."
                QuietButton { text: "Open Trash" }
                IconButton { symbol: "xmark"; help: "Dismiss" }
            }
            Notice {
                Layout.fillWidth: true
                symbol: "exclamationmark.triangle.fill"
                tint: Theme.warning
                title: "Moved to Trash: Selection"
                detail: "2 items could not be moved:"
                IconButton { symbol: "xmark"; help: "Dismiss" }
            }
            Notice {
                Layout.fillWidth: true
                symbol: "exclamationmark.triangle"
                tint: Theme.danger
                title: "Scan failed"
                detail: "The folder could not be read: permission denied"
            }
            Notice {
                Layout.fillWidth: true
                symbol: "trash"
                tint: Theme.accent
                title: "Moving 3 duplicates to the Trash \u00b7 1 of 3"
                detail: "~/Pictures/copy of beach.jpg"
                LinearProgress { value: 1; total: 3 }
            }

            Eyebrow { text: "Marks"; tint: Theme.textTertiary }
            RowLayout {
                spacing: 16
                BrandLockup {}
                BrandMark { size: 48 }
                BrandMark { size: 48; monochrome: true }
                Spinner {}
            }

            Eyebrow { text: "Bars"; tint: Theme.textTertiary }
            SizeBar { Layout.fillWidth: true; fraction: 0; tint: Theme.accent }
            SizeBar { Layout.fillWidth: true; fraction: 0.42; tint: Theme.accent }
            SizeBar { Layout.fillWidth: true; fraction: 1.7; tint: Theme.warning }
            SplitBar {
                Layout.fillWidth: true
                total: 1000
                showsLegend: true
                parts: [{label: "Apps", bytes: 300, color: Theme.blue}, {label: "Cached", bytes: 250, color: Theme.teal},
                        {label: "Wired", bytes: 0, color: Theme.orange}, {label: "Compressed", bytes: 90, color: Theme.purple},
                        {label: "Free", bytes: 60, color: Theme.safe}]
            }
            RowLayout {
                spacing: 12
                RevealButton { path: "/home/user/report.pdf" }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
            WorkingState {
                Layout.fillWidth: true
                Layout.preferredHeight: 340
                symbol: "doc.on.doc"
                title: "Comparing files"
                path: "/home/user/Pictures/2023/beach.jpg"
                fraction: 0.25
                stoppable: true
                Stat { value: "1,204"; label: "files"; tint: Theme.textPrimary }
                Stat { value: "3.2 GB"; label: "read"; tint: Theme.textPrimary }
            }
            EmptyStateView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                symbol: "hammer.fill"
                title: "No developer caches measured yet"
                message: "Measure to find caches, build output and package stores that tools rebuild on their own."
                actionTitle: "Measure"
                secondaryTitle: "Deep Measure"
            }
        }
    }
    SelectionActionBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        count: 2
        bytes: 3400000000
        noun: "copy"
        note: "3 licence-like files inside"
        busy: false
    }
}
