/*
 * Covers the steps around saving a report: where the dialog starts, whether an existing entry
 * needs a question, and the write with its error text. The functions share no state. saveReport
 * does not ask by itself, so a caller that wants the question must call replaceQuestion first.
 */
#include "app/report_saving.h"

#include "storage/history/atomic_write.h"

#include <sys/stat.h>

namespace corvalinth::app {

std::optional<SaveFailure> saveReport(const std::string& path, const std::string& text)
{
    std::string reason;
    // On failure the writer's reason is set into the middle of a sentence, so it has to read on
    // from the program's name.
    if (writeFileAtomically(path, text, &reason))
        return std::nullopt;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return SaveFailure{"The report \u201C" + name + "\u201D couldn\u2019t be saved.",
                       "Corvalinth " + reason + ". Choose another folder and try again."};
}

namespace {
std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "/home/me/a.txt" gives "me", "/a.txt" gives "/", and a bare "a.txt" gives an empty string, which
// makes the question leave out the folder.
std::string folderName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return lastComponent(path.substr(0, slash));
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

std::optional<ReplaceQuestion> replaceQuestion(const std::string& path)
{
    struct stat info {};
    // lstat looks at the link itself, so a link whose target is gone still brings up the question.
    // A failed lookup counts as nothing there.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    const std::string name = lastComponent(path);
    std::string message = "A file named \u201C" + name + "\u201D already exists";
    if (const std::string folder = folderName(path); !folder.empty())
        message += " in \u201C" + folder + "\u201D";
    message += ". Replacing it overwrites what it holds.";
    return ReplaceQuestion{"Replace \u201C" + name + "\u201D?", message};
}

std::string reportStartFolder(const std::string& home, const std::string& namedDesktop)
{
    if (isFolder(namedDesktop))
        return namedDesktop;
    if (const std::string desktop = home + "/Desktop"; isFolder(desktop))
        return desktop;
    return home;
}

} // namespace corvalinth::app
