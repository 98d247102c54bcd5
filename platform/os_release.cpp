/*
 * Puts together one line naming the system from the os-release text and uname. The osVersionString
 * without arguments gathers both and passes them to its overload, which does the wording. Parsing
 * and wording touch no file, so they can be used on any text, and a source that fails leaves its
 * part empty.
 */
#include "platform/os_release.h"

#include "platform/text_lines.h"
#include "platform/whole_file.h"

#include <sys/utsname.h>

namespace corvalinth::platform {

namespace {
std::string unquote(std::string_view raw)
{
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'')
        return std::string(raw.substr(1, raw.size() - 2));
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        std::string out;
        for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
            char c = raw[i];
            // The bound keeps the closing quote from being taken as escaped: in "a\" the backslash
            // stays as text. Before other characters, as in \n, the backslash is kept too.
            if (c == '\\' && i + 2 < raw.size()) {
                char next = raw[i + 1];
                if (next == '"' || next == '\\' || next == '$' || next == '`') {
                    out += next;
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }
    return std::string(raw);
}

} // namespace

OsRelease parseOsRelease(std::string_view text)
{
    OsRelease out;
    for (std::string_view line : textLines(text)) {
        // Trailing blanks must go before unquote, which expects the closing quote to be the last
        // character.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0)
            continue;
        std::string_view key = line.substr(0, eq);
        std::string value = unquote(line.substr(eq + 1));
        // A key that comes twice keeps its last value.
        if (key == "PRETTY_NAME")
            out.prettyName = value;
        else if (key == "NAME")
            out.name = value;
        else if (key == "VERSION")
            out.version = value;
    }
    return out;
}

OsRelease readOsRelease()
{
    std::string text = readWholeFile("/etc/os-release", kSystemTextCap).value_or("");
    // An empty first file is treated like an unreadable one.
    if (text.empty())
        text = readWholeFile("/usr/lib/os-release", kSystemTextCap).value_or("");
    return parseOsRelease(text);
}

std::string osVersionString(const OsRelease& release, const std::string& kernelRelease)
{
    std::string system = release.prettyName;
    // A version without a name is not used; "Debian GNU/Linux" and "12" give "Debian GNU/Linux
    // 12".
    if (system.empty() && !release.name.empty())
        system = release.version.empty() ? release.name : release.name + " " + release.version;
    if (system.empty())
        system = "Linux";
    if (!kernelRelease.empty())
        system += ", kernel " + kernelRelease;
    return system;
}

std::string osVersionString()
{
    utsname names{};
    std::string kernel;
    if (uname(&names) == 0)
        kernel = names.release;
    return osVersionString(readOsRelease(), kernel);
}

} // namespace corvalinth::platform
