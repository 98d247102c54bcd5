import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// The kit's removal banner for the model's removalProgress (null, before the
// view goes, shows as nothing done yet).
RemovalProgressBanner {
    required property var progress
    readonly property var texts: RemovalText.banner(progress)

    title: texts.title
    path: texts.path
    done: texts.done
    total: texts.total
}
