import QtQuick
import Corvalinth.Kit
import Corvalinth.Model

// Shown while a removal runs: what is moving, how far it got, and the item
// being moved now.
Notice {
    id: banner

    required property removalProgress progress

    symbol: "trash"
    tint: Theme.accent
    title: StatusText.removalBannerTitle(progress)
    detail: progress.current.length > 0 ? KitFormat.tildePath(progress.current) : ""

    LinearProgress {
        implicitWidth: 120
        value: banner.progress.done
        total: StatusText.removalBannerBarTotal(banner.progress.total)
    }
}
