#include "storage/scan/scanner_hidden.h"

#include "platform/xdg_paths.h"

#include <algorithm>

namespace corvalinth {

OwnHiddenFiles OwnHiddenFiles::current()
{
    OwnHiddenFiles h;
    h.supportFolder = platform::ownSupportFolder();
    // No state file lives directly in the support folder today: the saved
    // scan and the snapshots have folders of their own, which stay visible.
    h.settingsFolder = platform::settingsFolder();
    const std::string settings = std::string(platform::kApplication) + ".conf";
    h.settingsNames = {settings, settings + ".lock"}; // the settings store writes a lock file beside it
    return h;
}

bool OwnHiddenFiles::hides(std::string_view folder, std::string_view name) const
{
    auto in = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (folder == settingsFolder)
        return in(settingsNames);
    if (folder == supportFolder)
        return in(supportNames);
    return false;
}

} // namespace corvalinth
