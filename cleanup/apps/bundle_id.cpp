#include "cleanup/apps/app_inventory.h"

#include "platform/ascii_text.h"

#include <cctype>
#include <utf8proc.h>

namespace corvalinth {

namespace {

std::vector<std::string> splitDots(const std::string& s, bool keepEmpty)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = s.find('.', start);
        std::string part = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (keepEmpty || !part.empty())
            parts.push_back(part);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

// Exactly ten characters, each an upper-case letter or a numeric character
// (in the Unicode sense): the shape of a signing-team prefix.
bool isTeamPrefix(const std::string& part)
{
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(part.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(part.size());
    int count = 0;
    while (left > 0) {
        utf8proc_int32_t cp;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0)
            return false;
        auto cat = utf8proc_category(cp);
        bool upper = cat == UTF8PROC_CATEGORY_LU;
        bool numeric = cat == UTF8PROC_CATEGORY_ND || cat == UTF8PROC_CATEGORY_NL || cat == UTF8PROC_CATEGORY_NO;
        if (!upper && !numeric)
            return false;
        ++count;
        p += n;
        left -= n;
    }
    return count == 10;
}

// Counts characters, not bytes, as the score's length does.
long characterCount(const std::string& s)
{
    long n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string AppInventory::normalizedFolderName(const std::string& name)
{
    auto parts = splitDots(name, false);
    if (parts.size() < 3)
        return name;
    if (!isTeamPrefix(parts[0]))
        return name;
    std::string out;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (i > 1)
            out += '.';
        out += parts[i];
    }
    return out;
}

std::optional<AppInventory::Match> AppInventory::bestBundleID(const std::string& name,
                                                              const std::set<std::string>& among)
{
    std::optional<Match> best;
    for (const auto& id : among) {
        if (id.empty())
            continue;
        // Compared in place: this runs for every entry against every id.
        const std::size_t n = name.size(), k = id.size();
        long relation;
        if (n == k && name == id)
            relation = 3000000;
        else if (n > k && name[k] == '.' && name.compare(0, k, id) == 0)
            relation = 2000000;
        else if (n > k && name[n - k - 1] == '.' && name.compare(n - k, k, id) == 0)
            relation = 1000000;
        else
            continue;
        long score = characterCount(id) + relation;
        if (!best || score > best->score)
            best = Match{id, score};
    }
    return best;
}

std::string AppInventory::deletingPathExtension(const std::string& name)
{
    auto dot = name.rfind('.');
    // A leading dot (".hidden") is not an extension.
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::optional<std::string> AppInventory::matchingBundleID(const std::string& entryName,
                                                          const std::set<std::string>& among)
{
    auto a = bestBundleID(normalizedFolderName(entryName), among);
    auto b = bestBundleID(deletingPathExtension(entryName), among);
    if (!a && !b)
        return std::nullopt;
    if (!a)
        return b->bundleID;
    if (!b)
        return a->bundleID;
    return a->score < b->score ? b->bundleID : a->bundleID;
}

bool AppInventory::isDesktopComponentName(const std::string& name)
{
    static const char* const components[] = {
        "org.freedesktop",           "org.gnome.shell", "org.gnome.settings",  "org.gnome.settingsdaemon",
        "org.gnome.settings-daemon", "org.kde.plasma",  "org.kde.plasmashell",
    };
    std::string l = platform::asciiLowered(name);
    for (const char* c : components) {
        std::string comp = c;
        if (l == comp || l.starts_with(comp + ".") || l.find("." + comp + ".") != std::string::npos)
            return true;
    }
    return false;
}

bool AppInventory::looksLikeBundleID(const std::string& name)
{
    auto parts = splitDots(name, true);
    if (parts.size() < 3)
        return false;
    for (const auto& part : parts) {
        if (part.empty())
            return false;
        for (unsigned char c : part)
            if (!(std::isalnum(c) && c < 0x80) && c != '-')
                return false;
        if (part.front() == '-' || part.back() == '-')
            return false;
    }
    return true;
}

bool AppInventory::looksLikeSnapName(const std::string& name)
{
    // Snap names: lower-case letters, digits and "-", with a letter, no
    // leading, trailing or doubled "-"; an instance key follows "_".
    std::string base = name.substr(0, name.find('_'));
    if (base.empty() || base.size() > 40 || base.front() == '-' || base.back() == '-')
        return false;
    bool letter = false;
    for (std::size_t i = 0; i < base.size(); ++i) {
        unsigned char c = base[i];
        if (c >= 'a' && c <= 'z')
            letter = true;
        else if (!(c >= '0' && c <= '9') && c != '-')
            return false;
        if (c == '-' && i > 0 && base[i - 1] == '-')
            return false;
    }
    return letter;
}

} // namespace corvalinth
