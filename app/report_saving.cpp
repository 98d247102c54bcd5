#include "app/report_saving.h"

#include "storage/history/atomic_write.h"

#include <sys/stat.h>

namespace corvalinth::app {

std::optional<SaveFailure> saveReport(const std::string& path, const std::string& text)
{
    std::string reason;
    if (writeFileAtomically(path, text, &reason))
        return std::nullopt;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return SaveFailure{"The report \u201C" + name + "\u201D couldn\u2019t be saved.",
                       "Corvalinth " + reason + ". Choose another folder and try again."};
}

namespace {
bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

std::string reportStartFolder(const std::string& home, const std::string& namedDesktop)
{
    if (isFolder(namedDesktop))
        return namedDesktop;
    if (const std::string desktop = home + "/Desktop"; isFolder(desktop))
        return desktop;
    return home;
}

} // namespace corvalinth::app
