#pragma once

#include <string>
#include <string_view>

// Names the running system from os-release(5) and the kernel, for the lines
// of the diagnostic report and the problem report that say which system this is.
namespace corvalinth::platform {

struct OsRelease {
    std::string prettyName; // PRETTY_NAME
    std::string name;       // NAME
    std::string version;    // VERSION
};

// Parses the text of an os-release file: KEY=value lines, values optionally
// in double or single quotes, backslash escapes inside double quotes,
// comments and malformed lines ignored.
OsRelease parseOsRelease(std::string_view text);

// /etc/os-release, else /usr/lib/os-release; empty fields when neither reads.
OsRelease readOsRelease();

// One line naming the system: "<pretty name>, kernel <release>", for example
// "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64". Falls back to
// NAME + VERSION, then to "Linux", when os-release says less.
std::string osVersionString();
std::string osVersionString(const OsRelease& release, const std::string& kernelRelease);

} // namespace corvalinth::platform
