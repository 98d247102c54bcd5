import QtQuick
import Corvalinth.Kit

// A small indeterminate progress indicator: a turning arrow (still under
// reduced motion).
SymbolIcon {
    id: spinner

    property bool running: true

    symbol: "arrow.clockwise"
    tint: Theme.textSecondary
    size: 13
    Accessible.role: Accessible.Animation
    Accessible.ignored: false

    RotationAnimation on rotation {
        running: spinner.running && spinner.visible && !Theme.reduceMotion
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
