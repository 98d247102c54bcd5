#pragma once

#include "kit/theme/appearance.h"
#include "kit/theme/palette.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::kit {

// The interface's colours, type styles, radii and shadows, resolved for the
// current look. One instance for the whole program: QML reaches it as the
// `Theme` singleton, C++ through Theme::instance(). Every colour property
// notifies when the look changes, so bindings repaint live.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY lookChanged)
    Q_PROPERTY(QColor raisedSurface READ raisedSurface NOTIFY lookChanged)
    Q_PROPERTY(QColor sidebarSurface READ sidebarSurface NOTIFY lookChanged)
    Q_PROPERTY(QColor deepBackground READ deepBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY lookChanged)
    Q_PROPERTY(QColor strongHairline READ strongHairline NOTIFY lookChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY lookChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY lookChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY lookChanged)
    Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY lookChanged)
    Q_PROPERTY(QColor textQuaternary READ textQuaternary NOTIFY lookChanged)
    Q_PROPERTY(QColor subtleFill READ subtleFill NOTIFY lookChanged)
    Q_PROPERTY(QColor pressedFill READ pressedFill NOTIFY lookChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY lookChanged)
    Q_PROPERTY(QColor accentWash READ accentWash NOTIFY lookChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY lookChanged)
    Q_PROPERTY(QColor teal READ teal NOTIFY lookChanged)
    Q_PROPERTY(QColor violet READ violet NOTIFY lookChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY lookChanged)
    Q_PROPERTY(QColor slate READ slate NOTIFY lookChanged)
    Q_PROPERTY(QColor pink READ pink NOTIFY lookChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY lookChanged)
    Q_PROPERTY(QColor purple READ purple NOTIFY lookChanged)
    Q_PROPERTY(QColor indigo READ indigo NOTIFY lookChanged)
    Q_PROPERTY(QColor olive READ olive NOTIFY lookChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY lookChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY lookChanged)
    Q_PROPERTY(QColor safe READ safe NOTIFY lookChanged)
    Q_PROPERTY(QColor reserved READ reserved NOTIFY lookChanged)
    // Reduced transparency is the only look here: no blur exists, so the
    // material of bars and overlays is the solid surface.
    Q_PROPERTY(QColor panelMaterial READ surface NOTIFY lookChanged)

    Q_PROPERTY(bool dark READ dark NOTIFY lookChanged)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY lookChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY lookChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency CONSTANT)
    // Raised on every look change; a binding that calls one of the colour
    // functions below reads it so it is evaluated again.
    Q_PROPERTY(int lookRevision READ lookRevision NOTIFY lookChanged)

    Q_PROPERTY(QFont bigNumberFont MEMBER bigNumberFont_ CONSTANT)
    Q_PROPERTY(QFont largeNumberFont MEMBER largeNumberFont_ CONSTANT)
    Q_PROPERTY(QFont mediumNumberFont MEMBER mediumNumberFont_ CONSTANT)
    Q_PROPERTY(QFont smallNumberFont MEMBER smallNumberFont_ CONSTANT)
    Q_PROPERTY(QFont titleFont MEMBER titleFont_ CONSTANT)
    Q_PROPERTY(QFont headlineFont MEMBER headlineFont_ CONSTANT)
    Q_PROPERTY(QFont bodyMediumFont MEMBER bodyMediumFont_ CONSTANT)
    Q_PROPERTY(QFont bodyFont MEMBER bodyFont_ CONSTANT)
    Q_PROPERTY(QFont captionFont MEMBER captionFont_ CONSTANT)
    Q_PROPERTY(QFont captionStrongFont MEMBER captionStrongFont_ CONSTANT)
    Q_PROPERTY(QFont labelStrongFont MEMBER labelStrongFont_ CONSTANT)
    Q_PROPERTY(QFont smallCapsFont MEMBER smallCapsFont_ CONSTANT)
    Q_PROPERTY(QFont digitsCaptionFont MEMBER digitsCaptionFont_ CONSTANT)
    Q_PROPERTY(QFont digitsBodyFont MEMBER digitsBodyFont_ CONSTANT)
    Q_PROPERTY(QFont monoCaptionFont MEMBER monoCaptionFont_ CONSTANT)
    Q_PROPERTY(QFont monoBodyFont MEMBER monoBodyFont_ CONSTANT)
    Q_PROPERTY(QFont primaryButtonFont MEMBER primaryButtonFont_ CONSTANT)
    Q_PROPERTY(QFont largePrimaryButtonFont MEMBER largePrimaryButtonFont_ CONSTANT)
    Q_PROPERTY(QFont quietButtonFont MEMBER quietButtonFont_ CONSTANT)
    Q_PROPERTY(QFont largeQuietButtonFont MEMBER largeQuietButtonFont_ CONSTANT)
    // The one-off sizes the screens state for a single text each.
    Q_PROPERTY(
        QFont statusTitleFont MEMBER statusTitleFont_ CONSTANT) // 18 semibold: the title of a working or progress state
    Q_PROPERTY(QFont emptyStateTitleFont MEMBER emptyStateTitleFont_
                   CONSTANT)                                   // 20 bold: the title of an empty state, under the mark
    Q_PROPERTY(QFont messageFont MEMBER messageFont_ CONSTANT) // 13 regular: the message of an empty state
    Q_PROPERTY(QFont brandNameFont MEMBER brandNameFont_ CONSTANT) // 14 semibold: the product name beside the mark
    Q_PROPERTY(QFont kickerFont MEMBER kickerFont_ CONSTANT)       // 26 semibold: the reclaim headline's kicker
    Q_PROPERTY(QFont unitFigureFont MEMBER unitFigureFont_
                   CONSTANT) // 22 semibold digit face: a tier's or headline unit's figure
    Q_PROPERTY(QFont tileStateFont MEMBER tileStateFont_ CONSTANT) // 15 medium: a source tile's state text
    Q_PROPERTY(QFont tileNameFont MEMBER tileNameFont_
                   CONSTANT) // 12 semibold: a storage-map tile's name (captionStrongFont below 118 wide)

    // Corner radii and shadows.
    Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(qreal noticeRadius READ noticeRadius CONSTANT)
    Q_PROPERTY(qreal swatchRadius READ swatchRadius CONSTANT)
    // The smaller shapes' corners: rows and fields (7), keys and checkboxes
    // (4), the hero card (20), legend capsules (11), kind keys (3.5).
    Q_PROPERTY(qreal rowRadius READ rowRadius CONSTANT)
    Q_PROPERTY(qreal smallRadius READ smallRadius CONSTANT)
    Q_PROPERTY(qreal heroRadius READ heroRadius CONSTANT)
    Q_PROPERTY(qreal capsuleRadius READ capsuleRadius CONSTANT)
    Q_PROPERTY(qreal keyRadius READ keyRadius CONSTANT)
    Q_PROPERTY(qreal swatchSize READ swatchSize CONSTANT)
    Q_PROPERTY(qreal iconChipRadiusRatio READ iconChipRadiusRatio CONSTANT)
    Q_PROPERTY(qreal raisedShadowRadius READ raisedShadowRadius CONSTANT)
    Q_PROPERTY(qreal raisedShadowOffsetY READ raisedShadowOffsetY CONSTANT)
    Q_PROPERTY(qreal primaryShadowRadius READ primaryShadowRadius CONSTANT)
    Q_PROPERTY(qreal primaryShadowOffsetY READ primaryShadowOffsetY CONSTANT)
    Q_PROPERTY(qreal primaryShadowOpacity READ primaryShadowOpacity CONSTANT)
    Q_PROPERTY(qreal disabledOpacity READ disabledOpacity CONSTANT)
    Q_PROPERTY(qreal hairlineWidth READ hairlineWidth CONSTANT)

public:
    static Theme* instance();
    // QML's factory: the one instance, also making sure the engine can draw symbols.
    static Theme* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QColor color(ThemeColor which) const { return themeColor(which, appearance_.look()); }
    QColor windowBackground() const { return color(ThemeColor::windowBackground); }
    QColor surface() const { return color(ThemeColor::surface); }
    QColor raisedSurface() const { return color(ThemeColor::raisedSurface); }
    QColor sidebarSurface() const { return color(ThemeColor::sidebarSurface); }
    QColor deepBackground() const { return color(ThemeColor::deepBackground); }
    QColor hairline() const { return color(ThemeColor::hairline); }
    QColor strongHairline() const { return color(ThemeColor::strongHairline); }
    QColor shadow() const { return color(ThemeColor::shadow); }
    QColor textPrimary() const { return color(ThemeColor::textPrimary); }
    QColor textSecondary() const { return color(ThemeColor::textSecondary); }
    QColor textTertiary() const { return color(ThemeColor::textTertiary); }
    QColor textQuaternary() const { return color(ThemeColor::textQuaternary); }
    QColor subtleFill() const { return color(ThemeColor::subtleFill); }
    QColor pressedFill() const { return color(ThemeColor::pressedFill); }
    QColor accent() const { return color(ThemeColor::accent); }
    QColor accentWash() const { return color(ThemeColor::accentWash); }
    QColor onAccent() const { return color(ThemeColor::onAccent); }
    QColor teal() const { return color(ThemeColor::teal); }
    QColor violet() const { return color(ThemeColor::violet); }
    QColor orange() const { return color(ThemeColor::orange); }
    QColor slate() const { return color(ThemeColor::slate); }
    QColor pink() const { return color(ThemeColor::pink); }
    QColor blue() const { return color(ThemeColor::blue); }
    QColor purple() const { return color(ThemeColor::purple); }
    QColor indigo() const { return color(ThemeColor::indigo); }
    QColor olive() const { return color(ThemeColor::olive); }
    QColor danger() const { return color(ThemeColor::danger); }
    QColor warning() const { return color(ThemeColor::warning); }
    QColor safe() const { return color(ThemeColor::safe); }
    QColor reserved() const { return color(ThemeColor::reserved); }

    Look look() const { return appearance_.look(); }
    bool dark() const { return isDarkLook(look()); }
    bool highContrast() const { return isHighContrastLook(look()); }
    bool reduceMotion() const { return appearance_.reduceMotion(); }
    bool reduceTransparency() const { return true; }
    int lookRevision() const { return lookRevision_; }

    static qreal cardRadius() { return kCardRadius; }
    static qreal noticeRadius() { return kCardRadius; }
    static qreal swatchRadius() { return kSwatchRadius; }
    static qreal rowRadius() { return 7; }
    static qreal smallRadius() { return 4; }
    static qreal heroRadius() { return 20; }
    static qreal capsuleRadius() { return 11; }
    static qreal keyRadius() { return 3.5; }
    static qreal swatchSize() { return kSwatchSize; }
    static qreal iconChipRadiusRatio() { return kIconChipRadiusRatio; }
    static qreal raisedShadowRadius() { return kRaisedShadowRadius; }
    static qreal raisedShadowOffsetY() { return kRaisedShadowOffsetY; }
    static qreal primaryShadowRadius() { return kPrimaryShadowRadius; }
    static qreal primaryShadowOffsetY() { return kPrimaryShadowOffsetY; }
    static qreal primaryShadowOpacity() { return kPrimaryShadowOpacity; }
    static qreal disabledOpacity() { return kDisabledOpacity; }
    static qreal hairlineWidth() { return kHairlineWidth; }

    Appearance& appearance() { return appearance_; }

    // The fill of a storage-map container at a nesting depth, for the current look.
    Q_INVOKABLE QColor containerWell(int depth) const;
    // The fixed colour of a file kind (its raw value 0-9).
    Q_INVOKABLE QColor kindColor(int kind) const;
    // The kind colour with its components multiplied by `factor`, kept within range.
    Q_INVOKABLE QColor kindColorScaledBy(int kind, qreal factor) const;
    // The image source of a symbol drawn in `tint`.
    Q_INVOKABLE QString symbolSource(const QString& name, const QColor& tint) const;
    // Every symbol name the kit can draw, and every colour name (for galleries).
    Q_INVOKABLE static QStringList symbolNames();
    Q_INVOKABLE static QStringList colorNames();
    // A colour by its name in the current look (transparent for an unknown name).
    Q_INVOKABLE QColor colorNamed(const QString& name) const;
    QFont tileNameFont() const { return tileNameFont_; } // for the map's painter
    // Fonts for the few one-off texts whose size and weight their screen states.
    Q_INVOKABLE QFont uiFont(qreal size, int weight) const;
    Q_INVOKABLE QFont figureFont(qreal size, int weight) const;
    // A theme colour with an opacity applied (its own alpha multiplied).
    Q_INVOKABLE static QColor withOpacity(const QColor& color, qreal opacity);
    // A type style with letter spacing (kerning) in pixels, or with another weight.
    Q_INVOKABLE static QFont withLetterSpacing(const QFont& font, qreal spacing);
    Q_INVOKABLE static QFont withWeight(const QFont& font, int weight);
    Q_INVOKABLE static QFont withUnderline(const QFont& font);
    // The size of a font in logical pixels, whichever way it was given.
    Q_INVOKABLE static qreal pixelSizeOf(const QFont& font);

signals:
    void lookChanged();

private:
    Theme();

    static constexpr qreal kCardRadius = 14;
    static constexpr qreal kSwatchRadius = 2;
    static constexpr qreal kSwatchSize = 8;
    static constexpr qreal kIconChipRadiusRatio = 0.28;
    static constexpr qreal kRaisedShadowRadius = 14;
    static constexpr qreal kRaisedShadowOffsetY = 4;
    static constexpr qreal kPrimaryShadowRadius = 10;
    static constexpr qreal kPrimaryShadowOffsetY = 4;
    static constexpr qreal kPrimaryShadowOpacity = 0.28;
    static constexpr qreal kDisabledOpacity = 0.45;
    static constexpr qreal kHairlineWidth = 1;

    Appearance appearance_;
    int lookRevision_ = 0;
    QFont bigNumberFont_;
    QFont largeNumberFont_;
    QFont mediumNumberFont_;
    QFont smallNumberFont_;
    QFont titleFont_;
    QFont headlineFont_;
    QFont bodyMediumFont_;
    QFont bodyFont_;
    QFont captionFont_;
    QFont captionStrongFont_;
    QFont labelStrongFont_;
    QFont smallCapsFont_;
    QFont digitsCaptionFont_;
    QFont digitsBodyFont_;
    QFont monoCaptionFont_;
    QFont monoBodyFont_;
    QFont primaryButtonFont_;
    QFont largePrimaryButtonFont_;
    QFont quietButtonFont_;
    QFont largeQuietButtonFont_;
    QFont statusTitleFont_;
    QFont emptyStateTitleFont_;
    QFont messageFont_;
    QFont brandNameFont_;
    QFont kickerFont_;
    QFont unitFigureFont_;
    QFont tileStateFont_;
    QFont tileNameFont_;
};

} // namespace corvalinth::kit
