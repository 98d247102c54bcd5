#pragma once

#include "storage/tree/file_kind.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace corvalinth {

class FileNode;

// A lens of the storage map: highlights one kind of content, either by the
// node's file kind or by patterns of its path.
enum class MapFilter : std::uint8_t {
    nodeModules,
    xcode,
    docker,
    android,
    python,
    caches,
    media,
    archives,
    diskImages,
    buildArtifacts,
};

inline constexpr std::array<MapFilter, 10> allMapFilters = {
    MapFilter::nodeModules, MapFilter::xcode, MapFilter::docker,   MapFilter::android,    MapFilter::python,
    MapFilter::caches,      MapFilter::media, MapFilter::archives, MapFilter::diskImages, MapFilter::buildArtifacts,
};

// The raw value ("nodeModules", "diskImages", ...) is also the filter's id.
std::string_view rawValue(MapFilter filter);
std::optional<MapFilter> mapFilterFromRawValue(std::string_view raw);
std::string_view label(MapFilter filter);
// The icon name the lens controls show.
std::string_view symbolName(MapFilter filter);
// The path patterns of a path-based filter (empty for the kind-based ones).
std::span<const std::string_view> pathPatterns(MapFilter filter);
// The file kinds of a kind-based filter (empty for the path-based ones).
std::span<const FileKind> kinds(MapFilter filter);

// Whether the node belongs to the lens. Kind-based lenses look at the
// node's kind (a folder's dominant kind) and never build the path;
// path-based ones compare whole components of the lower-cased full path, so
// everything inside a matching folder matches too.
bool matches(MapFilter filter, const FileNode& node);

// A set of active lenses, iterated in declaration order.
class MapFilterSet {
public:
    MapFilterSet() = default;
    MapFilterSet(std::initializer_list<MapFilter> filters)
    {
        for (MapFilter f : filters)
            insert(f);
    }
    bool contains(MapFilter f) const { return bits_ & bit(f); }
    void insert(MapFilter f) { bits_ |= bit(f); }
    void erase(MapFilter f) { bits_ &= static_cast<std::uint16_t>(~bit(f)); }
    void toggle(MapFilter f) { bits_ ^= bit(f); }
    bool empty() const { return bits_ == 0; }
    std::size_t size() const { return static_cast<std::size_t>(std::popcount(bits_)); }
    friend bool operator==(const MapFilterSet&, const MapFilterSet&) = default;

private:
    static std::uint16_t bit(MapFilter f) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(f)); }
    std::uint16_t bits_ = 0;
};

// True when no lens is active; otherwise whether any active lens matches,
// trying them in declaration order and stopping at the first match.
bool matchesAny(const FileNode& node, const MapFilterSet& filters);

} // namespace corvalinth
