/*
 * Turns a colour name, a file kind or a nesting depth into a QColor by looking it up in constant
 * tables or computing it, with no state kept between calls. Named colours are found by their enum
 * position, after a search of the short high-contrast table when the look asks for it. Kind
 * colours take no look at all, while container fills are computed from depth. The tables hold
 * plain numbers that become QColor only on the way out.
 */
#include "kit/theme/palette.h"

#include <algorithm>

namespace corvalinth::kit {
namespace {

// Channels are 0 to 255 but alpha is 0 to 1, so a row with three numbers is opaque.
struct Rgba {
    int r;
    int g;
    int b;
    double a = 1.0;
};

QColor toColor(Rgba c)
{
    return QColor::fromRgbF(float(c.r / 255.0), float(c.g / 255.0), float(c.b / 255.0), float(c.a));
}

// Rows are found by position, not by the color field, so their order must match ThemeColor
// exactly. A row out of place would give another colour's name and values.
struct Entry {
    ThemeColor color;
    std::string_view name;
    Rgba light;
    Rgba dark;
};

// Light and dark values, sRGB 0-255 with alpha.
constexpr std::array<Entry, kThemeColorCount> kPalette{{
    {ThemeColor::windowBackground, "windowBackground", {243, 244, 246}, {15, 17, 20}},
    {ThemeColor::surface, "surface", {255, 255, 255}, {23, 25, 29}},
    {ThemeColor::raisedSurface, "raisedSurface", {255, 255, 255}, {31, 34, 39}},
    {ThemeColor::sidebarSurface, "sidebarSurface", {236, 238, 241}, {24, 27, 31}},
    {ThemeColor::deepBackground, "deepBackground", {230, 232, 236}, {10, 12, 14}},
    {ThemeColor::hairline, "hairline", {15, 20, 30, 0.10}, {255, 255, 255, 0.08}},
    {ThemeColor::strongHairline, "strongHairline", {0, 0, 0, 0.16}, {255, 255, 255, 0.11}},
    {ThemeColor::shadow, "shadow", {0, 0, 0, 0.10}, {0, 0, 0, 0.45}},
    {ThemeColor::textPrimary, "textPrimary", {19, 19, 26}, {244, 244, 247}},
    {ThemeColor::textSecondary, "textSecondary", {19, 19, 26, 0.74}, {235, 235, 245, 0.66}},
    {ThemeColor::textTertiary, "textTertiary", {19, 19, 26, 0.60}, {235, 235, 245, 0.50}},
    {ThemeColor::textQuaternary, "textQuaternary", {19, 19, 26, 0.30}, {235, 235, 245, 0.42}},
    {ThemeColor::subtleFill, "subtleFill", {0, 0, 0, 0.035}, {255, 255, 255, 0.045}},
    {ThemeColor::pressedFill, "pressedFill", {0, 0, 0, 0.055}, {255, 255, 255, 0.065}},
    {ThemeColor::accent, "accent", {10, 114, 130}, {57, 208, 224}},
    {ThemeColor::accentWash, "accentWash", {12, 143, 162, 0.11}, {57, 208, 224, 0.14}},
    {ThemeColor::onAccent, "onAccent", {255, 255, 255}, {5, 33, 39}},
    {ThemeColor::teal, "teal", {11, 138, 155}, {47, 184, 201}},
    {ThemeColor::violet, "violet", {118, 86, 210}, {155, 127, 240}},
    {ThemeColor::orange, "orange", {197, 101, 27}, {238, 145, 71}},
    {ThemeColor::slate, "slate", {94, 106, 120}, {127, 139, 154}},
    {ThemeColor::pink, "pink", {196, 76, 126}, {224, 108, 156}},
    {ThemeColor::blue, "blue", {55, 103, 200}, {91, 141, 239}},
    {ThemeColor::purple, "purple", {142, 85, 154}, {192, 107, 168}},
    {ThemeColor::indigo, "indigo", {58, 98, 176}, {74, 123, 196}},
    {ThemeColor::olive, "olive", {122, 107, 66}, {154, 138, 94}},
    {ThemeColor::danger, "danger", {189, 57, 50}, {240, 112, 95}},
    {ThemeColor::warning, "warning", {141, 94, 22}, {229, 169, 60}},
    {ThemeColor::safe, "safe", {37, 117, 72}, {76, 203, 135}},
    {ThemeColor::reserved, "reserved", {88, 96, 170, 0.30}, {140, 150, 235, 0.34}},
}};

// The high-contrast values of the two colours that have them.
struct ContrastEntry {
    ThemeColor color;
    Rgba highContrastLight;
    Rgba highContrastDark;
};

// A colour listed here overrides its kPalette row in the high-contrast looks; adding a row is
// enough to give another colour such values.
constexpr std::array<ContrastEntry, 2> kHighContrast{{
    {ThemeColor::textSecondary, {19, 19, 26, 0.90}, {235, 235, 245, 0.88}},
    {ThemeColor::textTertiary, {19, 19, 26, 0.80}, {235, 235, 245, 0.78}},
}};

// Indexed by the FileKind value, so the order matters, and the last row doubles as the fallback
// for values out of range.
constexpr std::array<Rgba, kFileKindCount> kKindColors{{
    {107, 118, 132}, // directory
    {91, 141, 239},  // video
    {240, 150, 90},  // image
    {166, 139, 250}, // audio
    {229, 118, 108}, // archive
    {54, 182, 198},  // document
    {76, 196, 135},  // code
    {201, 166, 70},  // devArtifact
    {224, 125, 181}, // diskImage
    {140, 152, 168}, // other
}};

// Does no range check: the argument has to be one of ThemeColor's enumerators.
const Entry& entryOf(ThemeColor color)
{
    return kPalette[static_cast<std::size_t>(color)];
}

} // namespace

std::string_view themeColorName(ThemeColor color)
{
    return entryOf(color).name;
}

// In highContrastDark, textSecondary comes from the contrast table with alpha 0.88, while accent
// is not listed there and falls through to its ordinary dark value (57, 208, 224).
QColor themeColor(ThemeColor color, Look look)
{
    if (isHighContrastLook(look)) {
        for (const ContrastEntry& entry : kHighContrast) {
            if (entry.color == color)
                return toColor(look == Look::highContrastDark ? entry.highContrastDark : entry.highContrastLight);
        }
    }
    const Entry& entry = entryOf(color);
    return toColor(isDarkLook(look) ? entry.dark : entry.light);
}

QColor kindColor(FileKind kind)
{
    // A negative value becomes a huge unsigned index, so the single upper-bound test below catches
    // both ends.
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kKindColors.size())
        return toColor(kKindColors.back());
    return toColor(kKindColors[index]);
}

QColor kindColorScaledBy(FileKind kind, double factor)
{
    const QColor base = kindColor(kind);
    // Each channel is clamped by itself. For (91, 141, 239) and a factor of 1.2, blue reaches 1.12
    // and stops at 1.0 while red and green still grow, so strong brightening also shifts the hue.
    auto scaled = [factor](float component) { return float(std::clamp(component * factor, 0.0, 1.0)); };
    return QColor::fromRgbF(scaled(base.redF()), scaled(base.greenF()), scaled(base.blueF()), 1.0f);
}

QColor containerWell(int depth, Look look)
{
    // Depth 7 is treated as 3 and depth -1 as 0, which keeps the opacity bounded.
    const int d = std::clamp(depth, 0, 3);
    // Dark looks lay translucent white over what is behind, from 0.035 at depth 0 to 0.101 at
    // depth 3. Light looks use a near-black tint from 0.05 to 0.116. High contrast makes no
    // difference to either.
    if (isDarkLook(look))
        return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(0.035 + 0.022 * d));
    return QColor::fromRgbF(float(20 / 255.0), float(22 / 255.0), float(26 / 255.0), float(0.05 + 0.022 * d));
}

} // namespace corvalinth::kit
