/*
 * Formats one disk reading into ready strings, so callers need no check for a missing one; a
 * usedPercent of 74 becomes "74%".
 */
#include "app/volume_figures.h"

#include "app/sidebar_rules.h"
#include "storage/format/size_format.h"

namespace corvalinth::app {

VolumeFigures volumeFigures(const std::optional<platform::DiskFigures>& disk)
{
    if (!disk) {
        const std::string notKnown = "\u2014";
        return {false, notKnown, notKnown, notKnown};
    }
    return {isLowOnSpace(*disk), formatBytesPrecise(disk->free), std::to_string(disk->usedPercent) + "%",
            railShareHelp(*disk)};
}

} // namespace corvalinth::app
