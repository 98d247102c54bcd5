import QtQuick
import Corvalinth.Kit

// Shown while a removal runs: what is moving, how far it got, and the item
// being moved now.
Notice {
    id: banner

    // the model's removals.progress (null before the view goes)
    required property var progress
    readonly property string current: StatusText.removalBannerDetail(progress)

    symbol: "trash"
    tint: Theme.accent
    title: StatusText.removalBannerTitle(progress)
    detail: current.length > 0 ? KitFormat.tildePath(current) : ""

    LinearProgress {
        implicitWidth: 120
        value: StatusText.removalBannerDone(banner.progress)
        total: StatusText.removalBannerBarTotal(banner.progress)
    }
}
