/*
 * Decides whether a tree node falls under a storage map lens, using constant tables. matches()
 * asks kinds() first: a non-empty answer settles the matter by file kind, otherwise the node's
 * path is lower-cased, split at slashes and searched for runs of components. The patterns are
 * split the same way once, on first use, and later calls share the result. matchesAny() applies
 * the test to a set of active lenses.
 */
#include "storage/tree/map_filter.h"

#include "platform/ascii_text.h"
#include "platform/path_text.h"
#include "storage/tree/file_tree.h"

#include <string>
#include <vector>

namespace corvalinth {

namespace {

struct FilterInfo {
    std::string_view raw;
    std::string_view label;
    std::string_view symbol;
};

// Rows follow the declaration order of MapFilter, because index() turns the enum value straight
// into a position: docker has the value 2 and reads the third row. A row out of place would give
// another filter's texts.
constexpr std::array<FilterInfo, 10> kInfo = {{
    {"nodeModules", "node_modules", "shippingbox"},
    {"xcode", "Xcode", "hammer"},
    {"docker", "Docker", "cube.box"},
    {"android", "Android", "candybarphone"},
    {"python", "Python", "chevron.left.forwardslash.chevron.right"},
    {"caches", "Caches", "clock.arrow.circlepath"},
    {"media", "Media", "play.rectangle"},
    {"archives", "Archives", "archivebox"},
    {"diskImages", "Disk images", "opticaldiscdrive"},
    {"buildArtifacts", "Build artifacts", "wrench.and.screwdriver"},
}};

// Patterns have to be lower case, since matches() lowers the path but not the pattern. Slashes
// only separate components: "/library/developer" becomes {"library", "developer"}, and
// "docker.raw" means the same as "/docker.raw".
constexpr std::string_view kNodeModules[] = {"/node_modules"};
constexpr std::string_view kXcode[] = {"/library/developer", "/deriveddata", "/coresimulator"};
constexpr std::string_view kDocker[] = {"/com.docker", "docker.raw", "/.docker"};
constexpr std::string_view kAndroid[] = {"/.android", "/.gradle", "/android studio", "/.avd"};
constexpr std::string_view kPython[] = {"/site-packages", "/.venv",  "/anaconda3",
                                        "/miniconda3",    "/.conda", "/__pycache__"};
constexpr std::string_view kCaches[] = {"/caches", "/.cache", "/cacache"};

constexpr FileKind kMedia[] = {FileKind::video, FileKind::image, FileKind::audio};
constexpr FileKind kArchives[] = {FileKind::archive};
constexpr FileKind kDiskImages[] = {FileKind::diskImage};
constexpr FileKind kBuildArtifacts[] = {FileKind::devArtifact};

std::size_t index(MapFilter f)
{
    return static_cast<std::size_t>(f);
}

using Components = std::vector<std::string_view>;

// Splits at "/", dropping empty pieces.
Components components(std::string_view text)
{
    return platform::splitNonEmptyViews(text, '/');
}

// The patterns of every filter, split into components once (they are
// lower-case already).
const std::array<std::vector<Components>, 10>& splitPatterns()
{
    // A function-local static is initialised once even when several threads arrive together. The
    // views point into string literals, so they stay valid.
    static const auto split = [] {
        std::array<std::vector<Components>, 10> all;
        // A pattern without components is dropped, because containsRun() would find an empty run
        // in every path.
        for (MapFilter f : allMapFilters)
            for (std::string_view pattern : pathPatterns(f))
                if (Components c = components(pattern); !c.empty())
                    all[index(f)].push_back(std::move(c));
        return all;
    }();
    return split;
}

// ASCII only: names are raw bytes and every pattern is ASCII, so bytes of
// other scripts never need folding to compare equal.

bool containsRun(const Components& path, const Components& run)
{
    if (run.size() > path.size())
        return false;
    // Tries each start that leaves room for the whole run. In {"home", "library", "developer",
    // "x"}, the run {"library", "developer"} fails at start 0 and matches at start 1.
    for (std::size_t start = 0; start + run.size() <= path.size(); ++start) {
        std::size_t k = 0;
        while (k < run.size() && path[start + k] == run[k])
            ++k;
        if (k == run.size())
            return true;
    }
    return false;
}

} // namespace

std::string_view rawValue(MapFilter filter)
{
    return kInfo[index(filter)].raw;
}

std::optional<MapFilter> mapFilterFromRawValue(std::string_view raw)
{
    for (MapFilter f : allMapFilters)
        if (rawValue(f) == raw)
            return f;
    return std::nullopt;
}

std::string_view label(MapFilter filter)
{
    return kInfo[index(filter)].label;
}

std::string_view symbolName(MapFilter filter)
{
    return kInfo[index(filter)].symbol;
}

std::span<const std::string_view> pathPatterns(MapFilter filter)
{
    switch (filter) {
    case MapFilter::nodeModules: return kNodeModules;
    case MapFilter::xcode: return kXcode;
    case MapFilter::docker: return kDocker;
    case MapFilter::android: return kAndroid;
    case MapFilter::python: return kPython;
    case MapFilter::caches: return kCaches;
    default: return {};
    }
}

std::span<const FileKind> kinds(MapFilter filter)
{
    switch (filter) {
    case MapFilter::media: return kMedia;
    case MapFilter::archives: return kArchives;
    case MapFilter::diskImages: return kDiskImages;
    case MapFilter::buildArtifacts: return kBuildArtifacts;
    // An empty span sends matches() on to the path test.
    default: return {};
    }
}

bool matches(MapFilter filter, const FileNode& node)
{
    if (const auto wanted = kinds(filter); !wanted.empty()) {
        const FileKind kind = node.isDirectory() ? node.dominantKind() : node.kind();
        for (FileKind k : wanted)
            if (k == kind)
                return true;
        return false;
    }

    // The parts are views into this string, so it has to outlive them.
    const std::string path = platform::asciiLowered(node.path());
    const Components parts = components(path);
    // The table compares whole components, so its "com.docker" would miss "com.docker.helper". The
    // dot ending the prefix keeps out names such as "com.dockerish".
    if (filter == MapFilter::docker)
        for (std::string_view part : parts)
            if (part == "com.docker" || part.starts_with("com.docker."))
                return true;
    for (const Components& pattern : splitPatterns()[index(filter)])
        if (containsRun(parts, pattern))
            return true;
    return false;
}

bool matchesAny(const FileNode& node, const MapFilterSet& filters)
{
    if (filters.empty())
        return true;
    // Membership is checked first, so inactive lenses cost no path building; each path-based lens
    // tried builds the path anew.
    for (MapFilter f : allMapFilters)
        if (filters.contains(f) && matches(f, node))
            return true;
    return false;
}

} // namespace corvalinth
