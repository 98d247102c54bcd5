// Every symbol name draws, tinted; the figure faces keep digits one width.
#include "kit/symbols/symbol_image.h"
#include "kit/symbols/symbol_table.h"
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// Counts the pixels that are clearly drawn and checks each has the tint's
// hue: the tint is laid over the symbol's coverage, so only alpha varies.
void expectTinted(const QImage& image, const QColor& tint, const std::string& what)
{
    // ASSERT_FALSE returns from this helper only, not from the calling test, so after a null image
    // the caller carries on with its next symbol.
    ASSERT_FALSE(image.isNull()) << what;
    // Format_ARGB32 stores colour channels that are not multiplied by alpha, so red, green and
    // blue can be compared with the tint directly, whatever format the image arrived in.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb pixel = plain.pixel(x, y);
            // Partly covered edge pixels are passed over, because channels recovered from a low
            // alpha can be rounded too far from the tint for the tolerance of 2. Alpha 249 is
            // skipped, 250 is checked.
            if (qAlpha(pixel) < 250)
                continue;
            ++opaque;
            EXPECT_NEAR(qRed(pixel), tint.red(), 2) << what << " at " << x << "," << y;
            EXPECT_NEAR(qGreen(pixel), tint.green(), 2) << what << " at " << x << "," << y;
            EXPECT_NEAR(qBlue(pixel), tint.blue(), 2) << what << " at " << x << "," << y;
            // One wrong symbol would otherwise report up to three failures for each of its pixels.
            // HasFailure() covers the whole running test, so once a symbol has failed, each later
            // call still checks its first opaque pixel and then returns, without reaching the
            // count below.
            if (::testing::Test::HasFailure())
                return;
        }
    }
    // A fully transparent image gets through the loop without a single comparison, so only this
    // count rejects it. Nine opaque pixels are the least that pass.
    EXPECT_GT(opaque, 8) << what << " drew almost nothing";
}

TEST(Symbols, EveryNameDrawsANonEmptyImageInTheAskedTint)
{
    // Names at even positions get the first tint and those at odd positions the second, so drawing
    // that ignored the tint and used one fixed colour could not pass for both.
    const QColor tints[] = {QColor(10, 114, 130), QColor(240, 112, 95)};
    const std::vector<std::string_view> names = symbolNames();
    // Without a lower bound, an empty or badly cut table would give the loop little or nothing to
    // do and the test would pass.
    ASSERT_GE(names.size(), 60u);
    int index = 0;
    for (std::string_view name : names) {
        const QColor& tint = tints[index++ % 2];
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        const QString text = QString::fromLatin1(name.data(), qsizetype(name.size()));
        expectTinted(renderSymbol(text, QSize(32, 32), tint), tint, std::string(name));
    }
}

TEST(Symbols, TheNamesTheScreensUseAreInTheTable)
{
    // A sample across the screens: panes, notices, chips, rows and the monitor.
    const char* used[] = {"chart.pie",
                          "square.grid.3x3.topleft.filled",
                          "waveform.path.ecg",
                          "magnifyingglass",
                          "doc.on.doc",
                          "hammer",
                          "app.badge",
                          "exclamationmark.triangle.fill",
                          "checkmark.circle.fill",
                          "trash",
                          "xmark",
                          "lock.fill",
                          "externaldrive",
                          "eye",
                          "sparkles",
                          "cpu.fill",
                          "memorychip.fill",
                          "wifi",
                          "internaldrive.fill",
                          "folder.fill",
                          "gearshape",
                          "info.circle",
                          "arrow.up.right.circle.fill"};
    for (const char* name : used)
        EXPECT_TRUE(symbolResourcePath(name).has_value()) << name;
    // An unknown name is reported through empty results: no path from the lookup and a null image
    // from the renderer.
    EXPECT_FALSE(symbolResourcePath("no.such.symbol").has_value());
    EXPECT_TRUE(renderSymbol(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::red).isNull());
}

TEST(Symbols, SymbolIconDrawsThroughTheImageProviderInQml)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 64; height: 64
            SymbolIcon { objectName: "icon"; symbol: "trash"; tint: "#ff0000"; size: 40 }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    const QImage shot = scene.grab();
    int red = 0;
    // The icon is placed at the scene's origin with size 40, so a 48 by 48 square from the corner
    // takes it in with a little to spare.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QColor c = testing::pixelAt(shot, x, y);
            // Only nearly pure red counts. Edge pixels blended with the background fall outside
            // these limits, which is why the expected total is a low floor and not an exact
            // number.
            if (c.alpha() > 250 && c.red() > 240 && c.green() < 15 && c.blue() < 15)
                ++red;
        }
    EXPECT_GT(red, 30);
}

TEST(TypeFaces, AllTenDigitsOfEveryFigureStyleHaveOneAdvanceWidth)
{
    Theme* theme = Theme::instance();
    const char* styles[] = {"bigNumberFont",     "largeNumberFont", "mediumNumberFont", "smallNumberFont",
                            "digitsCaptionFont", "digitsBodyFont",  "monoCaptionFont",  "monoBodyFont"};
    for (const char* style : styles) {
        const QFont font = theme->property(style).value<QFont>();
        const QFontMetricsF metrics(font);
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        // If the font measured every digit as 0, the comparisons below would all agree, so the
        // reference width has to be positive first.
        EXPECT_GT(zero, 0) << style;
        // Comparing 1 to 9 with the width of 0 is enough to show that all ten agree with one
        // another.
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << style << " digit " << digit;
    }
}

TEST(TypeFaces, FigureStylesUseTheDigitFaceAndTheirSizes)
{
    Theme* theme = Theme::instance();
    // QFontInfo describes the font that matching really picked, not the family that was asked for,
    // so this fails when the face is not available and a fallback takes its place.
    EXPECT_EQ(QFontInfo(theme->property("largeNumberFont").value<QFont>()).family(), QStringLiteral("Open Sans"));
    struct Case {
        const char* style;
        qreal pixels;
        int weight;
    };
    const Case cases[] = {
        {"bigNumberFont", 48, QFont::DemiBold},    {"largeNumberFont", 24, QFont::DemiBold},
        {"mediumNumberFont", 19, QFont::DemiBold}, {"smallNumberFont", 13.5, QFont::DemiBold},
        {"titleFont", 16, QFont::DemiBold},        {"headlineFont", 14, QFont::DemiBold},
        {"bodyMediumFont", 13, QFont::Medium},     {"bodyFont", 12, QFont::Normal},
        {"captionFont", 11, QFont::Normal},        {"captionStrongFont", 11, QFont::DemiBold},
        {"labelStrongFont", 11, QFont::DemiBold},  {"smallCapsFont", 10, QFont::DemiBold},
        {"digitsCaptionFont", 11, QFont::Normal},  {"digitsBodyFont", 12, QFont::Normal},
        {"monoCaptionFont", 11, QFont::Normal},    {"monoBodyFont", 12, QFont::Normal},
    };
    for (const Case& c : cases) {
        const QFont font = theme->property(c.style).value<QFont>();
        // QFont::pixelSize() returns an int and could not give back the 13.5 of smallNumberFont,
        // so the size is read through the Theme's own helper.
        EXPECT_DOUBLE_EQ(Theme::pixelSizeOf(font), c.pixels) << c.style;
        EXPECT_EQ(font.weight(), c.weight) << c.style;
    }
}

} // namespace
} // namespace corvalinth::kit
