#include "app/report_saving.h"

#include "storage/history/atomic_write.h"

namespace corvalinth::shell {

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

} // namespace corvalinth::shell
