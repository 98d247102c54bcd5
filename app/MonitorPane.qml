import QtQuick
import Corvalinth.App
import Corvalinth.Understand

// The System Monitor pane: the monitor's screen showing the program's one
// system monitor.
SystemMonitorScreen {
    monitor: Shell.monitor
}
