#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth::platform {

namespace {

std::string capText(std::uint64_t cap)
{
    if (cap % kMegabyte == 0)
        return std::to_string(cap / kMegabyte) + " MB";
    return std::to_string(cap) + " bytes";
}

} // namespace

void reportOverCap(const std::string& path, std::uint64_t cap, const char* consequence)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    {
        std::lock_guard guard(lock);
        if (!reported.insert(path).second)
            return;
    }
    std::fprintf(stderr, "corvalinth: %s is larger than %s, so %s.\n", path.c_str(), capText(cap).c_str(),
                 consequence ? consequence : "it was left unread");
}

bool isOverCap(const std::string& path, std::uint64_t cap, const char* consequence)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) <= cap)
        return false;
    reportOverCap(path, cap, consequence);
    return true;
}

std::optional<std::string> readWholeFile(const std::string& path, std::uint64_t cap, FileAccess access)
{
    // Opened without waiting and read only when it is a regular file, so a
    // pipe or device planted under an expected name can never stall a reader.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = access == FileAccess::unseen ? ::open(path.c_str(), flags | O_NOATIME) : -1;
    if (fd < 0)
        fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // The size on record decides before a byte is read (a sparse file of
    // gigabytes costs nothing to refuse); the count read decides for a file
    // that grows meanwhile or reports no size.
    if (static_cast<std::uint64_t>(st.st_size) > cap) {
        ::close(fd);
        reportOverCap(path, cap);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > cap) {
                ::close(fd);
                reportOverCap(path, cap);
                return std::nullopt;
            }
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(fd);
    return text;
}

} // namespace corvalinth::platform
