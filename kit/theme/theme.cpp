/*
 * Serves colours, fonts and image sources to QML and C++ from one process-wide object. Fonts are
 * built once in the constructor and do not depend on the look, whereas colours are worked out on
 * each call from the look Appearance currently holds. When that look or the motion flag changes,
 * the revision goes up and lookChanged() makes bindings read again. QML enters through create(),
 * which prepares each engine before handing out the shared instance.
 */
#include "kit/theme/theme.h"

#include "kit/accessibility/control_state.h"
#include "kit/desktop/preview_image_provider.h"
#include "kit/symbols/symbol_image_provider.h"
#include "kit/symbols/symbol_table.h"
#include "kit/theme/type_faces.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>

namespace corvalinth::kit {
namespace {

// QML passes kinds as plain integers, so a value outside the enum, such as -1, becomes other
// before it is cast.
FileKind kindFromInt(int kind)
{
    if (kind < 0 || kind >= kFileKindCount)
        return FileKind::other;
    return static_cast<FileKind>(kind);
}

// Limits the number to Qt's named range: 1000 becomes 900, while a value in between, such as 550,
// passes unchanged.
QFont::Weight weightFrom(int weight)
{
    return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

} // namespace

// The appearance_ member is already constructed here and holds a first look taken from the palette
// and environment. The fonts are exposed as CONSTANT properties without a change signal, so they
// all have to be set before the instance is handed out.
Theme::Theme()
{
    const TypeFaces& faces = typeFaces();
    bigNumberFont_ = fontOf(faces.digits, 48, QFont::DemiBold);
    largeNumberFont_ = fontOf(faces.digits, 24, QFont::DemiBold);
    mediumNumberFont_ = fontOf(faces.digits, 19, QFont::DemiBold);
    smallNumberFont_ = fontOf(faces.digits, 13.5, QFont::DemiBold);
    titleFont_ = fontOf(faces.ui, 16, QFont::DemiBold);
    headlineFont_ = fontOf(faces.ui, 14, QFont::DemiBold);
    bodyMediumFont_ = fontOf(faces.ui, 13, QFont::Medium);
    bodyFont_ = fontOf(faces.ui, 12, QFont::Normal);
    captionFont_ = fontOf(faces.ui, 11, QFont::Normal);
    captionStrongFont_ = fontOf(faces.ui, 11, QFont::DemiBold);
    labelStrongFont_ = fontOf(faces.ui, 11, QFont::DemiBold);
    smallCapsFont_ = fontOf(faces.ui, 10, QFont::DemiBold);
    digitsCaptionFont_ = fontOf(faces.digits, 11, QFont::Normal);
    digitsBodyFont_ = fontOf(faces.digits, 12, QFont::Normal);
    monoCaptionFont_ = fontOf(faces.mono, 11, QFont::Normal);
    monoBodyFont_ = fontOf(faces.mono, 12, QFont::Normal);
    primaryButtonFont_ = fontOf(faces.ui, 12, QFont::DemiBold);
    largePrimaryButtonFont_ = fontOf(faces.ui, 13.5, QFont::DemiBold);
    quietButtonFont_ = fontOf(faces.ui, 12, QFont::Medium);
    largeQuietButtonFont_ = fontOf(faces.ui, 13.5, QFont::Medium);
    statusTitleFont_ = fontOf(faces.ui, 18, QFont::DemiBold);
    emptyStateTitleFont_ = fontOf(faces.ui, 20, QFont::Bold);
    messageFont_ = fontOf(faces.ui, 13, QFont::Normal);
    brandNameFont_ = fontOf(faces.ui, 14, QFont::DemiBold);
    kickerFont_ = fontOf(faces.ui, 26, QFont::DemiBold);
    unitFigureFont_ = fontOf(faces.digits, 22, QFont::DemiBold);
    tileStateFont_ = fontOf(faces.ui, 15, QFont::Medium);
    tileNameFont_ = fontOf(faces.ui, 12, QFont::DemiBold);

    connect(&appearance_, &Appearance::changed, this, [this] {
        // Raised before the signal, so a binding that runs again because of it already reads the
        // new number.
        ++lookRevision_;
        emit lookChanged();
    });
    // Comes after the connection above, so a look change caused by a portal answer is passed on.
    appearance_.connectToPortal();
}

Theme* Theme::instance()
{
    // Lives for the whole process; QML never owns it.
    static Theme* theme = [] {
        // Runs on the first call only; later calls return the same pointer.
        auto* created = new Theme();
        // Without this mark the JavaScript engine could take ownership of the object and delete it
        // while C++ still uses it.
        QJSEngine::setObjectOwnership(created, QJSEngine::CppOwnership);
        return created;
    }();
    return theme;
}

Theme* Theme::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    // Every screen's controls are kit-styled: from here on they say to
    // assistive technology when they cannot act.
    installControlStates();
    // Providers belong to an engine, not to the theme, so each engine is checked for its own. The
    // engine takes ownership of the provider it is given, and the check avoids replacing one
    // already in use.
    if (qmlEngine && !qmlEngine->imageProvider(QLatin1String(SymbolImageProvider::kProviderId)))
        qmlEngine->addImageProvider(QLatin1String(SymbolImageProvider::kProviderId), new SymbolImageProvider());
    if (qmlEngine && !qmlEngine->imageProvider(QLatin1String(PreviewImageProvider::kProviderId)))
        qmlEngine->addImageProvider(QLatin1String(PreviewImageProvider::kProviderId), new PreviewImageProvider());
    return instance();
}

QColor Theme::containerWell(int depth) const
{
    // The kit:: prefix selects the free function; without it the name would resolve to this
    // member.
    return kit::containerWell(depth, look());
}

QColor Theme::kindColor(int kind) const
{
    return kit::kindColor(kindFromInt(kind));
}

QColor Theme::kindColorScaledBy(int kind, qreal factor) const
{
    return kit::kindColorScaledBy(kindFromInt(kind), factor);
}

QString Theme::symbolSource(const QString& name, const QColor& tint) const
{
    return SymbolImageProvider::sourceFor(name, tint);
}

QStringList Theme::symbolNames()
{
    QStringList names;
    // A string_view need not end in a null character, so the length is passed along with the data.
    for (std::string_view name : kit::symbolNames())
        names.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    return names;
}

QStringList Theme::colorNames()
{
    QStringList names;
    // Relies on the enumerators running from 0 without gaps, so the names come out in declaration
    // order.
    for (int i = 0; i < kThemeColorCount; ++i) {
        const std::string_view name = themeColorName(static_cast<ThemeColor>(i));
        names.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    return names;
}

// Compares names exactly, including case: "accent" is found, "Accent" gives transparent. The
// result is a plain value for the look at the time of the call, so a binding has to read
// lookRevision to follow later changes.
QColor Theme::colorNamed(const QString& name) const
{
    for (int i = 0; i < kThemeColorCount; ++i) {
        const auto which = static_cast<ThemeColor>(i);
        if (name == QLatin1String(themeColorName(which).data(), qsizetype(themeColorName(which).size())))
            return color(which);
    }
    return Qt::transparent;
}

QFont Theme::uiFont(qreal size, int weight) const
{
    return fontOf(typeFaces().ui, size, weightFrom(weight));
}

QFont Theme::figureFont(qreal size, int weight) const
{
    return fontOf(typeFaces().digits, size, weightFrom(weight));
}

QColor Theme::withOpacity(const QColor& color, qreal opacity)
{
    QColor faded = color;
    // Multiplies instead of replacing: a colour with alpha 0.74 at opacity 0.5 ends at 0.37. The
    // clamp keeps an opacity above 1 from producing an invalid alpha.
    faded.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return faded;
}

QFont Theme::withLetterSpacing(const QFont& font, qreal spacing)
{
    // Works on a copy, so the shared type style passed in keeps its own spacing.
    QFont spaced = font;
    // AbsoluteSpacing adds pixels between letters; the other mode would read the number as a
    // percentage.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return spaced;
}

QFont Theme::withWeight(const QFont& font, int weight)
{
    QFont weighted = font;
    weighted.setWeight(weightFrom(weight));
    return weighted;
}

QFont Theme::withUnderline(const QFont& font)
{
    QFont underlined = font;
    underlined.setUnderline(true);
    return underlined;
}

qreal Theme::pixelSizeOf(const QFont& font)
{
    // Qt reports -1 here for a font whose size was given in points.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // Converts at 96 pixels and 72 points to the inch, so 12 points give 16 pixels.
    return font.pointSizeF() * 96.0 / 72.0;
}

} // namespace corvalinth::kit
