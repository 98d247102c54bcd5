/*
 * Judges from a file's name alone whether it may hold a licence or purchase record. The measuring
 * walk asks looksLikeLicence about a non-folder entry and, only on a yes, builds the full path for
 * isBuildIntermediate to rule out. A cheap scan for short fragments rejects names first; the
 * survivors are lower-cased, split into stem and extension, and put through ordered rules where
 * the first match decides. The tables are function-local statics, built on first use and then
 * shared unchanged.
 */
#include "storage/trash/trash.h"

#include <array>

namespace corvalinth {

namespace {

// Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through intact.
unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool beginsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(std::string_view s, std::string_view suffix)
{
    // The size check must come first: without it the unsigned subtraction would wrap for a suffix
    // longer than `s`.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct FragmentIndex {
    std::array<std::vector<std::string>, 256> byFirstByte;
};

const FragmentIndex& fragmentIndex()
{
    static const FragmentIndex index = [] {
        FragmentIndex built;
        for (const auto& fragment : Trash::licenceFragments())
            if (!fragment.empty())
                built.byFirstByte[static_cast<unsigned char>(fragment[0])].push_back(fragment);
        return built;
    }();
    return index;
}

constexpr std::array<std::string_view, 3> kStrongExtensions = {"lic", "pkey", "regcode"};
constexpr std::array<std::string_view, 8> kNoticeNames = {"license", "licence",   "licenses", "licences",
                                                          "copying", "copyright", "notice",   "unlicense"};
constexpr std::array<std::string_view, 2> kLicenceWordExtensions = {"licence", "license"};
// Each word must contain an entry of licenceFragments(), as "activation" contains "activ";
// otherwise the fragment scan rejects the name before this list is consulted. "licen" covers both
// spellings.
constexpr std::array<std::string_view, 11> kStrongWords = {"licen",   "activation",   "registration", "regcode",
                                                           "reginfo", "serialnumber", "subscription", "entitlement",
                                                           "receipt", "productkey",   "purchase"};

template <std::size_t N>
bool isOneOf(std::string_view s, const std::array<std::string_view, N>& list)
{
    for (auto item : list)
        if (s == item)
            return true;
    return false;
}

} // namespace

const std::unordered_set<std::string>& Trash::licenceExtensions()
{
    static const std::unordered_set<std::string> set = {"plist", "dat", "xml",   "json",   "key", "cfg",  "conf",
                                                        "ini",   "bin", "db",    "sqlite", "yml", "yaml", "p12",
                                                        "pem",   "sig", "token", "cache",  "reg", "dict", "blob"};
    return set;
}

const std::unordered_set<std::string>& Trash::notLicenceExtensions()
{
    static const std::unordered_set<std::string> set = {
        "md",      "markdown", "rst",  "html", "htm",  "pdf",  "rtf",  "js",       "mjs",   "cjs",
        "ts",      "tsx",      "jsx",  "css",  "scss", "map",  "wasm", "py",       "rb",    "go",
        "rs",      "java",     "kt",   "c",    "h",    "cpp",  "m",    "swift",    "sh",    "png",
        "jpg",     "jpeg",     "gif",  "svg",  "webp", "icns", "ico",  "woff",     "woff2", "ttf",
        "otf",     "mp3",      "mp4",  "mov",  "wav",  "mit",  "bsd",  "bsd2",     "bsd3",  "apache",
        "apache2", "gpl",      "lgpl", "agpl", "mpl",  "isc",  "zlib", "artistic", "wtfpl", "unlicense"};
    return set;
}

const std::vector<std::string>& Trash::licenceFragments()
{
    static const std::vector<std::string> list = {"lic",     "activ",   "regist",  "regcode",    "reginfo", "serialnum",
                                                  "subscri", "entitle", "receipt", "productkey", "purchas", "pkey"};
    return list;
}

// Expects a lower-case byte, since the fragments are filed under their own first byte; the list is
// empty when no fragment starts with it.
const std::vector<std::string>& Trash::licenceFragmentIndex(unsigned char firstByte)
{
    return fragmentIndex().byFirstByte[firstByte];
}

bool Trash::containsLicenceFragment(std::string_view bytes)
{
    const auto& index = fragmentIndex();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (const auto& fragment : index.byFirstByte[lowerAscii(static_cast<unsigned char>(bytes[i]))]) {
            if (i + fragment.size() > bytes.size())
                continue;
            // The bucket already matched the first byte, so comparison starts at the second. Only
            // the input is lower-cased, so fragments must be stored in lower case.
            std::size_t k = 1;
            while (k < fragment.size()
                   && lowerAscii(static_cast<unsigned char>(bytes[i + k])) == static_cast<unsigned char>(fragment[k]))
                ++k;
            if (k == fragment.size())
                return true;
        }
    }
    return false;
}

bool Trash::looksLikeLicence(std::string_view fileName)
{
    if (!containsLicenceFragment(fileName))
        return false;

    std::string lower(fileName);
    for (auto& c : lower)
        c = static_cast<char>(lowerAscii(static_cast<unsigned char>(c)));

    // A leading "." marks a hidden name, not an extension.
    std::string stem = lower;
    std::string extension;
    auto dot = lower.rfind('.');
    // With the dot at position 0, as in ".lic", the extension stays empty and the whole name is
    // the stem.
    if (dot != std::string::npos && dot != 0) {
        stem = lower.substr(0, dot);
        extension = lower.substr(dot + 1);
    }
    // "plist-old" counts as "plist".
    {
        std::size_t start = 0;
        while (start < extension.size() && extension[start] == '-')
            ++start;
        // An extension made only of dashes is left as it is.
        if (start < extension.size()) {
            auto end = extension.find('-', start);
            extension = extension.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
    }

    // Comes before every accepting rule, so "license.html" is refused despite its stem.
    if (notLicenceExtensions().count(extension))
        return false;
    if (isOneOf(extension, kStrongExtensions))
        return true;
    // Without this, "entitlements.plist" would be accepted below through the word "entitlement".
    if (beginsWith(stem, "entitlements") && extension == "plist")
        return false;
    // Licence texts are dropped here unless the extension suggests data: "LICENSE.txt" is refused,
    // while "license.plist" skips this test and is accepted by "licen".
    if (!licenceExtensions().count(extension)) {
        for (auto notice : kNoticeNames)
            if (beginsWith(stem, notice) || endsWith(stem, notice))
                return false;
    }
    if (isOneOf(extension, kLicenceWordExtensions))
        return true;
    // Searches the whole name, extension included.
    for (auto word : kStrongWords)
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

bool Trash::isBuildIntermediate(std::string_view path)
{
    // The slashes on both sides match whole folder names, case-sensitively, and only for something
    // inside the folder.
    return path.find("/Index.noindex/") != std::string_view::npos
           || path.find("/ModuleCache.noindex/") != std::string_view::npos
           || path.find("/Build/Intermediates.noindex/") != std::string_view::npos;
}

} // namespace corvalinth
