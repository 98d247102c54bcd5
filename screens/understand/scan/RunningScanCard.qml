import QtQuick
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Understand

// The kit's scan card for the model's running scan: its counters and the
// folders that stopped answering.
ScanProgressCard {
    required property scanProgress progress
    readonly property var counters: ScanCardText.counters(progress)

    path: progress.narrationPath
    files: counters.files
    measured: counters.measured
    rate: counters.rate
    skipped: counters.skipped
}
