#include "cleanup/duplicates/program_code.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

namespace corvalinth {

namespace {

constexpr std::array<std::string_view, 10> kCodeExtensions{"exe", "dll", "so",  "sys", "drv",
                                                           "ocx", "cpl", "scr", "efi", "node"};
constexpr std::size_t kPeOffsetField = 0x3C;
constexpr unsigned char kPeSignature[4] = {'P', 'E', 0, 0};

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::uint32_t littleEndian32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads up to `length` bytes at `offset`; the count read, short at the end
// of the file or on an error.
std::size_t readAt(int fd, unsigned char* into, std::size_t length, off_t offset)
{
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, into + got, length - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

bool isProgramCodeName(std::string_view name)
{
    const std::string lower = platform::asciiLowered(name);
    std::string_view rest(lower);
    // A shared library's versioned names: "libssl.so.3", "libz.so.1.2.13".
    bool versioned = false;
    for (auto dot = rest.rfind('.'); dot != std::string_view::npos && allDigits(rest.substr(dot + 1));
         dot = rest.rfind('.')) {
        rest = rest.substr(0, dot);
        versioned = true;
    }
    const auto dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view extension = rest.substr(dot + 1);
    if (versioned)
        return extension == "so"; // only shared libraries carry numbers after their extension
    return std::find(kCodeExtensions.begin(), kCodeExtensions.end(), extension) != kCodeExtensions.end();
}

bool isProgramCodeHead(const unsigned char* head, std::size_t length)
{
    if (length >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return true;
    if (length < kPeOffsetField + 4 || head[0] != 'M' || head[1] != 'Z')
        return false;
    const std::uint32_t pe = littleEndian32(head + kPeOffsetField);
    return pe <= length - 4 && std::memcmp(head + pe, kPeSignature, 4) == 0;
}

std::string readHead(int fd)
{
    std::string head(kProgramCodeHeadBytes, '\0');
    head.resize(readAt(fd, reinterpret_cast<unsigned char*>(head.data()), head.size(), 0));
    return head;
}

bool isProgramCodeContent(int fd, std::string_view head)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
    const std::size_t length = head.size();
    if (isProgramCodeHead(bytes, length))
        return true;
    if (length < kPeOffsetField + 4 || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    const std::uint32_t pe = littleEndian32(bytes + kPeOffsetField);
    if (pe + std::uint64_t{4} <= length)
        return false; // inside the head, and not a PE signature
    unsigned char signature[4] = {};
    return readAt(fd, signature, 4, static_cast<off_t>(pe)) == 4 && std::memcmp(signature, kPeSignature, 4) == 0;
}

bool isProgramCodeContent(int fd)
{
    return isProgramCodeContent(fd, readHead(fd));
}

} // namespace corvalinth
