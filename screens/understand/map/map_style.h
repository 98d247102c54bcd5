#pragma once

#include "storage/tree/file_kind.h"

#include <QColor>
#include <QFont>

#include <array>
#include <cstdint>

namespace corvalinth::kit {
class Theme;
}

namespace corvalinth::screens::understand::map {

// The theme's colours and fonts the storage map is drawn with, resolved for
// one look, so drawing never goes back to the theme tile by tile.
struct MapStyle {
    std::array<QColor, 4> containerWells; // by depth, 0...3
    QColor raisedSurface;
    QColor pressedFill;
    QColor strongHairline;
    QColor textPrimary;
    QColor textTertiary;
    QColor accent;
    std::array<QColor, kFileKindCount> kindColors;
    QFont captionStrongFont; // container names
    QFont digitsCaptionFont; // sizes and counts
    QFont smallCapsFont;     // the lock mark
    QFont tileNameFont;      // file tile names, semibold; 12 on wide tiles, 11 on narrower ones

    // The container fill at a nesting depth (clamped to 0...3).
    QColor containerWell(std::int64_t depth) const;
    QColor kindColor(FileKind kind) const { return kindColors[static_cast<std::size_t>(kind)]; }
    // The kind's colour with red, green and blue multiplied by the factor, alpha 1.
    QColor kindColor(FileKind kind, double factor) const;

    static MapStyle fromTheme(const kit::Theme& theme);
};

} // namespace corvalinth::screens::understand::map
