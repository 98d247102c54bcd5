#include "app/volume_figures.h"

#include "app/sidebar_rules.h"
#include "storage/format/size_format.h"

namespace corvalinth::app {

VolumeFigures volumeFigures(std::int64_t total, std::optional<std::int64_t> available)
{
    if (!available) {
        const std::string notKnown = "\u2014";
        return {false, notKnown, notKnown, notKnown};
    }
    return {isLowOnSpace(*available), formatBytesPrecise(*available),
            std::to_string(usedPercent(total, *available)) + "%", railShareHelp(total, *available)};
}

} // namespace corvalinth::app
