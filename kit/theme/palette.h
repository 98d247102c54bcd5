#pragma once

#include "kit/theme/look.h"
#include "storage/tree/file_kind.h"

#include <QColor>

#include <array>
#include <string_view>

namespace corvalinth::kit {

// Every named colour of the interface.
enum class ThemeColor {
    windowBackground,
    surface,
    raisedSurface,
    sidebarSurface,
    deepBackground,
    hairline,
    strongHairline,
    shadow,
    textPrimary,
    textSecondary,
    textTertiary,
    textQuaternary,
    subtleFill,
    pressedFill,
    accent,
    accentWash,
    onAccent,
    teal,
    violet,
    orange,
    slate,
    pink,
    blue,
    purple,
    indigo,
    olive,
    danger,
    warning,
    safe,
    reserved, // a disk's blocks kept for the system: neither used nor free, and no alarm
};

inline constexpr int kThemeColorCount = static_cast<int>(ThemeColor::reserved) + 1;

// The colour's name as QML reads it ("textSecondary").
std::string_view themeColorName(ThemeColor color);

// A named colour in one look. Two colours (textSecondary, textTertiary) have
// values of their own in the high-contrast looks; every other colour shows
// its light value in high-contrast light and its dark value in high-contrast dark.
QColor themeColor(ThemeColor color, Look look);

// The fixed colour of a file kind, the same in every look.
QColor kindColor(FileKind kind);

// The kind colour with red, green and blue each multiplied by `factor`.
// Components stay inside 0...1 (a factor above 1 brightens up to white, a
// negative one gives black) instead of producing an invalid colour.
QColor kindColorScaledBy(FileKind kind, double factor);

// The fill of a storage-map container at a nesting depth (clamped to 0...3):
// deeper containers are a little denser.
QColor containerWell(int depth, Look look);

} // namespace corvalinth::kit
