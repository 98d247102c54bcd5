import QtQuick
import Corvalinth.Kit

// Shown while a removal runs: what is moving, how far it got, and the item
// being moved now.
Notice {
    id: banner

    // The item being moved now ("" for none).
    property string path: ""
    required property int done
    required property int total

    symbol: "trash"
    tint: Theme.accent
    detail: path.length > 0 ? KitFormat.tildePath(path) : ""

    LinearProgress {
        implicitWidth: 120
        value: banner.done
        total: banner.total
    }
}
