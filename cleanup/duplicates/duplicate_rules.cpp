// The judgements over a confirmed group: which copy to keep and why a group
// must not be selected automatically. They read only what the finder
// recorded (paths, names, dates, link counts, what the content is), never
// the disk.
#include "cleanup/duplicates/duplicate_finder.h"
#include "cleanup/app_data_and_stores.h"
#include "cleanup/duplicates/program_code.h"
#include "platform/ascii_text.h"
#include "platform/path_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <unordered_set>

namespace corvalinth {

namespace {

const std::unordered_set<std::string_view>& versionControlNames()
{
    static const std::unordered_set<std::string_view> names{".git", ".hg", ".svn"};
    return names;
}

const std::unordered_set<std::string_view>& dependencyFolderNames()
{
    static const std::unordered_set<std::string_view> names{"node_modules", "site-packages", "dist-packages",
                                                            ".venv",        "venv",          "Pods"};
    return names;
}

const std::unordered_set<std::string_view>& packageExtensions()
{
    static const std::unordered_set<std::string_view> names{
        "app",         "framework",     "bundle",   "appex",     "xpc",          "plugin",    "kext",
        "qlgenerator", "mdimporter",    "prefpane", "component", "pkg",          "mpkg",      "photoslibrary",
        "fcpbundle",   "imovielibrary", "theater",  "tvlibrary", "musiclibrary", "aplibrary", "logicx",
        "band",        "sparsebundle",  "rtfd",     "download",  "scptd",        "docset",    "lproj"};
    return names;
}

constexpr std::array<std::string_view, 7> kDisfavouredPlaces{
    "/caches/", "/.cache/", "/node_modules/", "/.trash/", "/deriveddata/", "/tmp/", "/library/containers/"};

// The folder pieces of a path: split at "/", empty pieces dropped, the last
// piece (the file's own name) removed.
std::vector<std::string_view> folderPieces(std::string_view path)
{
    std::vector<std::string_view> pieces = platform::splitNonEmptyViews(path, '/');
    if (!pieces.empty())
        pieces.pop_back();
    return pieces;
}

bool hasFolderNamed(std::string_view path, const std::unordered_set<std::string_view>& names)
{
    for (std::string_view piece : folderPieces(path))
        if (names.count(piece))
            return true;
    return false;
}

std::size_t pieceCount(std::string_view path)
{
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

// Unicode scalar order of the canonically composed text; names that are not
// valid UTF-8 compare by their raw bytes.
std::string composed(const std::string& text)
{
    utf8proc_uint8_t* out = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
    if (!out)
        return text;
    std::string result(reinterpret_cast<char*>(out));
    std::free(out);
    return result;
}

// Every character has the Unicode numeric property (or is a "." when allowed).
bool allNumeric(std::string_view text, bool allowDot)
{
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        if (n <= 0)
            return false;
        if (!(allowDot && cp == '.')) {
            const auto category = utf8proc_category(cp);
            if (category != UTF8PROC_CATEGORY_ND && category != UTF8PROC_CATEGORY_NL
                && category != UTF8PROC_CATEGORY_NO)
                return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash);
}

} // namespace

std::optional<std::size_t> DuplicateFinder::suggestKeeper(const std::vector<DuplicateFile>& files)
{
    if (files.empty())
        return std::nullopt;
    if (files.size() == 1)
        return 0;
    auto disfavoured = [](const DuplicateFile& f) {
        const std::string lower = platform::asciiLowered(f.path);
        return std::any_of(kDisfavouredPlaces.begin(), kDisfavouredPlaces.end(),
                           [&](std::string_view place) { return lower.find(place) != std::string::npos; });
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < files.size(); ++i) {
        const DuplicateFile& a = files[i];
        const DuplicateFile& b = files[best];
        const bool da = disfavoured(a), db = disfavoured(b);
        if (da != db) {
            if (!da)
                best = i;
            continue;
        }
        // A copy whose data keeps another name stays on disk whatever is
        // moved, so keeping it costs nothing and lets the others go.
        const bool la = a.keepsAnotherName() && !a.otherOwner, lb = b.keepsAnotherName() && !b.otherOwner;
        if (la != lb) {
            if (la)
                best = i;
            continue;
        }
        const std::size_t pa = pieceCount(a.path), pb = pieceCount(b.path);
        if (pa != pb) {
            if (pa < pb)
                best = i;
            continue;
        }
        if (a.modified != b.modified) {
            if (a.modified < b.modified)
                best = i;
            continue;
        }
        if (composed(a.path) < composed(b.path))
            best = i;
    }
    return best;
}

bool DuplicateFinder::isInsidePackage(std::string_view path)
{
    for (std::string_view piece : folderPieces(path)) {
        const auto dot = piece.rfind('.');
        if (dot == std::string_view::npos)
            continue;
        const std::string extension = platform::asciiLowered(piece.substr(dot + 1));
        if (!extension.empty() && packageExtensions().count(extension))
            return true;
    }
    return false;
}

std::optional<std::string> DuplicateFinder::libraryBaseName(std::string_view name)
{
    constexpr std::string_view dylib = ".dylib";
    if (name.size() >= dylib.size() && name.substr(name.size() - dylib.size()) == dylib) {
        std::string_view stem = name.substr(0, name.size() - dylib.size());
        for (;;) {
            const auto dot = stem.rfind('.');
            if (dot == std::string_view::npos || dot + 1 == stem.size())
                break;
            if (!allNumeric(stem.substr(dot + 1), false))
                break;
            stem = stem.substr(0, dot);
        }
        if (stem.empty())
            return std::nullopt;
        return std::string(stem) + std::string(dylib);
    }
    const auto so = name.find(".so");
    if (so == std::string_view::npos)
        return std::nullopt;
    if (!allNumeric(name.substr(so + 3), true))
        return std::nullopt;
    return std::string(name.substr(0, so + 3));
}

DuplicateRisk DuplicateFinder::risk(const std::vector<DuplicateFile>& files, const std::string& home)
{
    if (files.size() < 2)
        return DuplicateRisk::none;
    auto any = [&](auto&& test) { return std::any_of(files.begin(), files.end(), test); };

    if (any([](const DuplicateFile& f) { return f.path.find(".framework/Versions/") != std::string::npos; }))
        return DuplicateRisk::framework;
    if (any([](const DuplicateFile& f) { return isInsidePackage(f.path); }))
        return DuplicateRisk::insideBundle;
    // Before a repository: a password store kept in git, or mail synced
    // into one, is first a store, and what moving a copy costs there (a
    // message deleted on the server by the next sync) is the graver news.
    if (any([](const DuplicateFile& f) { return f.partOfStore; }))
        return DuplicateRisk::insideStore;
    if (any([](const DuplicateFile& f) { return hasFolderNamed(f.path, versionControlNames()); }))
        return DuplicateRisk::versionControl;

    std::map<std::pair<std::string, std::string>, std::set<std::string>> chains;
    for (const DuplicateFile& f : files) {
        if (auto base = libraryBaseName(f.name)) {
            auto& names = chains[{parentOf(f.path), *base}];
            names.insert(f.name);
            if (names.size() >= 2)
                return DuplicateRisk::versionChain;
        }
    }

    // Executables and shared libraries are loaded by their place, wherever
    // that is: by name, or by what the finder found them to hold.
    if (any([](const DuplicateFile& f) { return f.programCodeContent || isProgramCodeName(f.name); }))
        return DuplicateRisk::programCode;

    if (any([](const DuplicateFile& f) { return hasFolderNamed(f.path, dependencyFolderNames()); }))
        return DuplicateRisk::dependencies;

    // Other programs' data (AppDataPlaces: the XDG configuration, data and
    // state folders, Flatpak's and Snap's homes, the home's hidden entries;
    // not the cache folder), as written or as the finder found it through
    // links, and the places installed programs keep their own files (a Wine
    // prefix, a program's own folder).
    const AppDataPlaces places = AppDataPlaces::forHome(home);
    if (any([&](const DuplicateFile& f) {
            return f.insideProgramFolder || f.otherProgramsData || places.holds(f.path);
        }))
        return DuplicateRisk::appManaged;
    return DuplicateRisk::none;
}

} // namespace corvalinth
