#include "screens/understand/map/map_style.h"

#include <algorithm>

namespace corvalinth {

QColor MapStyle::containerWell(std::int64_t depth) const
{
    const double d = static_cast<double>(std::clamp<std::int64_t>(depth, 0, 3));
    return dark ? QColor::fromRgbF(1, 1, 1, static_cast<float>(0.035 + 0.022 * d))
                : QColor::fromRgbF(20 / 255.0f, 22 / 255.0f, 26 / 255.0f, static_cast<float>(0.05 + 0.022 * d));
}

QColor MapStyle::kindColor(FileKind kind, double factor) const
{
    const QColor c = kindColor(kind).toRgb();
    return QColor::fromRgbF(static_cast<float>(c.redF() * factor), static_cast<float>(c.greenF() * factor),
                            static_cast<float>(c.blueF() * factor), 1.0f);
}

MapStyle MapStyle::standard(bool dark)
{
    MapStyle s;
    s.dark = dark;
    auto rgba = [](int r, int g, int b, double a = 1.0) { return QColor(r, g, b, static_cast<int>(a * 255 + 0.5)); };
    if (dark) {
        s.raisedSurface = rgba(31, 34, 39);
        s.pressedFill = rgba(255, 255, 255, 0.065);
        s.strongHairline = rgba(255, 255, 255, 0.11);
        s.textPrimary = rgba(244, 244, 247);
        s.textTertiary = rgba(235, 235, 245, 0.50);
        s.accent = rgba(57, 208, 224);
        s.deepBackground = rgba(10, 12, 14);
    } else {
        s.raisedSurface = rgba(255, 255, 255);
        s.pressedFill = rgba(0, 0, 0, 0.055);
        s.strongHairline = rgba(0, 0, 0, 0.16);
        s.textPrimary = rgba(19, 19, 26);
        s.textTertiary = rgba(19, 19, 26, 0.60);
        s.accent = rgba(10, 114, 130);
        s.deepBackground = rgba(230, 232, 236);
    }
    s.kindColors = {rgba(107, 118, 132), rgba(91, 141, 239), rgba(240, 150, 90),  rgba(166, 139, 250),
                    rgba(229, 118, 108), rgba(54, 182, 198), rgba(76, 196, 135),  rgba(201, 166, 70),
                    rgba(224, 125, 181), rgba(140, 152, 168)};
    QFont base;
    s.captionStrongFont = base;
    s.captionStrongFont.setPixelSize(11);
    s.captionStrongFont.setWeight(QFont::DemiBold);
    s.digitsCaptionFont = QFont(QStringLiteral("Open Sans"));
    s.digitsCaptionFont.setPixelSize(11);
    s.smallCapsFont = base;
    s.smallCapsFont.setPixelSize(10);
    s.smallCapsFont.setWeight(QFont::DemiBold);
    s.tileNameFont = base;
    s.tileNameFont.setWeight(QFont::DemiBold);
    s.tileNameFont.setPixelSize(12);
    return s;
}

} // namespace corvalinth
