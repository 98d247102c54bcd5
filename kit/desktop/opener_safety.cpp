/*
 * Decides whether a path may go to its default program, refusing what would run as code. The
 * checks go from file kind and permissions through name and first bytes to the MIME type, and the
 * first refusal settles it. A file that can't be examined or opened is refused as well.
 */
#include "kit/desktop/opener_safety.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth::kit {
namespace {

bool isRunnableMimeType(const QMimeType& type)
{
    static const std::array<const char*, 10> runnable = {
        "application/x-executable", "application/x-sharedlib",         "application/x-shellscript",
        "application/x-desktop",    "application/x-ms-dos-executable", "application/x-msdownload",
        "application/vnd.appimage", "application/x-java-archive",      "text/x-python",
        "application/x-perl",
    };
    for (const char* name : runnable) {
        // inherits also accepts types derived from a listed one, so the list needs only the base
        // types.
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    }
    return false;
}

// Names that run code when opened, whether or not the type database is
// installed or knows them.
bool hasRunnableName(const std::string& path)
{
    static const std::array<const char*, 19> endings = {
        ".desktop",  ".sh",  ".bash", ".zsh", ".csh", ".fish", ".py",  ".pl",  ".rb",      ".AppImage",
        ".appimage", ".jar", ".exe",  ".bat", ".cmd", ".com",  ".msi", ".run", ".command",
    };
    for (const char* ending : endings) {
        // Only the end of the path counts: "notes.sh" matches, "notes.sh.txt" does not.
        if (path.ends_with(ending))
            return true;
    }
    return false;
}

} // namespace

bool mayHandToOpener(const std::string& path)
{
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link is neither folder nor regular file and is
    // refused below, whatever it points to.
    if (lstat(path.c_str(), &info) != 0)
        return false;
    // Must come before the execute-bit test, because folders normally carry those bits to be
    // entered.
    if (S_ISDIR(info.st_mode))
        return true; // a folder opens in the file manager
    if (!S_ISREG(info.st_mode))
        return false;
    // One bit for anyone is enough: 0644 passes, 0755 and 0610 are refused.
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return false;
    if (hasRunnableName(path))
        return false;
    // The path may have changed since lstat: O_NOFOLLOW fails on a link now in its place, and
    // O_NONBLOCK keeps a pipe from stalling the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char start[2] = {};
    const ssize_t got = read(fd, start, sizeof start);
    close(fd);
    // "#!" marks a script whatever its name. A file shorter than two bytes can't hold it and goes
    // on to the type check.
    if (got == 2 && start[0] == '#' && start[1] == '!')
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromUtf8(path.c_str()));
    return !isRunnableMimeType(type);
}

} // namespace corvalinth::kit
