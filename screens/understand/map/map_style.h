#pragma once

#include "storage/file_kind.h"

#include <QColor>
#include <QFont>

#include <array>

namespace corvalinth {

// The colours and fonts the storage map is drawn with, resolved for one
// appearance. Built from the kit's theme by the screen; the canvas only
// reads it, so it can also be drawn on its own in tests and benchmarks.
struct MapStyle {
    bool dark = false;
    QColor raisedSurface;
    QColor pressedFill;
    QColor strongHairline;
    QColor textPrimary;
    QColor textTertiary;
    QColor accent;
    QColor deepBackground;
    std::array<QColor, kFileKindCount> kindColors;
    QFont captionStrongFont; // container names
    QFont digitsCaptionFont; // sizes and counts
    QFont smallCapsFont;     // the lock mark
    QFont tileNameFont;      // file tile names; 12 on wide tiles, 11 on narrower ones

    // The container fill at a nesting depth (clamped to 0...3).
    QColor containerWell(std::int64_t depth) const;
    QColor kindColor(FileKind kind) const { return kindColors[static_cast<std::size_t>(kind)]; }
    // The kind's colour with red, green and blue multiplied by the factor, alpha 1.
    QColor kindColor(FileKind kind, double factor) const;

    // The theme's values for the light and the dark appearance.
    static MapStyle standard(bool dark);
};

} // namespace corvalinth
