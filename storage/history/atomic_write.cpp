#include "storage/history/atomic_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace corvalinth {

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* reason)
{
    auto fail = [&](const std::string& what, int error) {
        if (reason)
            *reason = what + ": " + std::strerror(error);
        return false;
    };
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "." and ".XXXXXX" add 8 bytes: a name near the 255-byte limit must not
    // make the temporary one too long, or the file could never be written.
    constexpr std::size_t kNameLimit = 255 - 8;
    std::string temporary = folder + "/." + name.substr(0, kNameLimit) + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a temporary file in " + folder, errno);
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail("cannot write " + path, error);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // The new content must be on the disk before it takes the old name. The
    // file stays private to the user (it lists their file names).
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail("cannot flush " + path, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return fail("cannot close " + path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return fail("cannot replace " + path, error);
    }
    return true;
}

void createFolders(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

} // namespace corvalinth
