/*
 * Copies the theme's colours and fonts into a plain value and picks colours from that copy. A
 * later theme change does not reach an existing MapStyle, so fromTheme() must be called again for
 * a new look.
 */
#include "screens/understand/map/map_style.h"

#include "kit/theme/theme.h"

#include <algorithm>

namespace corvalinth::screens::understand::map {

QColor MapStyle::containerWell(std::int64_t depth) const
{
    // Clamped before the cast, as a negative depth would become a huge index: -1 reads entry 0,
    // and 7 reads entry 3.
    return containerWells[static_cast<std::size_t>(std::clamp<std::int64_t>(depth, 0, 3))];
}

QColor MapStyle::kindColor(FileKind kind, double factor) const
{
    const QColor c = kindColor(kind).toRgb();
    return QColor::fromRgbF(static_cast<float>(c.redF() * factor), static_cast<float>(c.greenF() * factor),
                            static_cast<float>(c.blueF() * factor), 1.0f);
}

MapStyle MapStyle::fromTheme(const kit::Theme& theme)
{
    MapStyle s;
    for (int d = 0; d < 4; ++d)
        s.containerWells[static_cast<std::size_t>(d)] = theme.containerWell(d);
    s.raisedSurface = theme.raisedSurface();
    s.pressedFill = theme.pressedFill();
    s.strongHairline = theme.strongHairline();
    s.textPrimary = theme.textPrimary();
    s.textTertiary = theme.textTertiary();
    s.accent = theme.accent();
    // kindColor() indexes this array by the FileKind value, so the theme must number its kinds in
    // the same order.
    for (int k = 0; k < kFileKindCount; ++k)
        s.kindColors[static_cast<std::size_t>(k)] = theme.kindColor(k);
    // These fonts are looked up by property name at run time. A misspelt or renamed property
    // compiles and silently gives a default QFont.
    s.captionStrongFont = theme.property("captionStrongFont").value<QFont>();
    s.digitsCaptionFont = theme.property("digitsCaptionFont").value<QFont>();
    s.smallCapsFont = theme.property("smallCapsFont").value<QFont>();
    s.tileNameFont = theme.tileNameFont();
    return s;
}

} // namespace corvalinth::screens::understand::map
