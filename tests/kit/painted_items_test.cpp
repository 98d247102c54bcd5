// Pixel probes of the painted backgrounds: shadows and the hero wash.
#include "kit/painted/soft_shadow.h"
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace corvalinth::kit {
namespace {

class PaintedItems : public ::testing::Test {
protected:
    void SetUp() override { Theme::instance()->appearance().forceLook(Look::light); }
    void TearDown() override { Theme::instance()->appearance().forceLook(std::nullopt); }
};

TEST_F(PaintedItems, ARaisedPanelCastsAShadowBelowItAndAFlatOneDoesNot)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Rectangle {
            width: 400; height: 200
            color: Theme.windowBackground
            PanelBackground { x: 40; y: 40; width: 120; height: 80; raised: true }
            PanelBackground { x: 240; y: 40; width: 120; height: 80; raised: false }
        }
    )",
                            QSize(400, 200));
    ASSERT_TRUE(scene.loaded());
    const QImage shot = scene.grab();
    const QColor background = testing::pixelAt(shot, 5, 5);
    EXPECT_EQ(background, QColor(243, 244, 246));
    // Just below each card's bottom edge, where the offset shadow falls.
    const QColor underRaised = testing::pixelAt(shot, 100, 124);
    const QColor underFlat = testing::pixelAt(shot, 300, 124);
    EXPECT_LT(underRaised.lightness(), background.lightness() - 3) << "the raised card's shadow";
    EXPECT_EQ(underFlat, background) << "no shadow under a flat card";
    EXPECT_EQ(testing::pixelAt(shot, 100, 80), QColor(255, 255, 255)) << "the card's surface";
    // The hairline border is drawn inside the edge.
    EXPECT_LT(testing::pixelAt(shot, 300, 40).lightness(), 255);
}

// A card's shadow is blurred once at corner size and stretched: every pixel
// must match the shadow blurred at full size.
TEST(SoftShadowPainting, TheStretchedShadowMatchesTheOneBlurredWhole)
{
    struct Case {
        QSize canvas;
        QRectF shape;
        qreal corner;
        qreal blur;
    };
    const Case cases[] = {
        {{900, 300}, {24, 27, 852, 246}, 14, 18},   // a wide card, offset down
        {{260, 120}, {13.5, 15.5, 233, 93}, 8, 12}, // fractional edges
        {{60, 40}, {10, 10, 40, 20}, 6, 10},        // too small to stretch
        {{700, 64}, {12, 12, 676, 40}, 20, 8},      // stretched across only
        {{64, 500}, {12, 14, 40, 472}, 4, 8},       // stretched down only
        {{400, 200}, {8, 8, 384, 184}, 0, 0},       // square and sharp
    };
    const QColor color(0, 0, 0, 46);
    for (const Case& c : cases) {
        const QImage whole = blurredRoundedRect(c.canvas, c.shape, c.corner, c.blur, color);
        QImage stretched(c.canvas, QImage::Format_ARGB32_Premultiplied);
        stretched.fill(Qt::transparent);
        {
            QPainter painter(&stretched);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            paintRoundedRectShadow(painter, c.canvas, c.shape, c.corner, c.blur, color);
        }
        int worst = 0;
        QPoint where;
        for (int y = 0; y < c.canvas.height(); ++y)
            for (int x = 0; x < c.canvas.width(); ++x) {
                const int difference = std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stretched.pixel(x, y)));
                if (difference > worst) {
                    worst = difference;
                    where = QPoint(x, y);
                }
            }
        EXPECT_LE(worst, 1) << c.canvas.width() << "x" << c.canvas.height() << " differs by " << worst << " at "
                            << where.x() << "," << where.y();
    }
}

TEST_F(PaintedItems, TheHeroWashIsStrongestAtTwelvePercentOfTheWidth)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        HeroBackground { width: 1000; height: 160 }
    )",
                            QSize(1000, 160));
    ASSERT_TRUE(scene.loaded());
    const QImage shot = scene.grab();
    const QColor nearCentre = testing::pixelAt(shot, 120, 80);
    const QColor beyondRadius = testing::pixelAt(shot, 900, 80);
    EXPECT_EQ(beyondRadius, QColor(255, 255, 255)) << "past 420 the surface shows plain";
    EXPECT_LT(nearCentre.red(), 250) << "the accent wash tints the centre";
    EXPECT_GT(nearCentre.blue(), nearCentre.red());
}

TEST_F(PaintedItems, ASplitBarIsOneRoundedShapeWithSquareInnerEdges)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Rectangle {
            width: 300; height: 60
            color: "#ffffff"
            SplitBar {
                objectName: "bar"
                x: 20; y: 20; width: 200; barHeight: 10; total: 1000
                parts: [{label: "Red", bytes: 500, color: "#ff0000"}, {label: "Blue", bytes: 250, color: "#0000ff"}]
            }
        }
    )",
                            QSize(300, 60));
    ASSERT_TRUE(scene.loaded());
    const QImage shot = scene.grab();
    const QVariantList widths = scene.item("bar")->property("widths").toList();
    ASSERT_EQ(widths.size(), 2);
    const int redEnd = 20 + int(widths[0].toDouble()); // first pixel after the red part
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // The bar's own outer corners are rounded away...
    EXPECT_NE(testing::pixelAt(shot, 20, 20), red);
    // ...but a part's corners inside the bar are square, in the part's colour.
    EXPECT_EQ(testing::pixelAt(shot, redEnd - 1, 20), red);
    EXPECT_EQ(testing::pixelAt(shot, redEnd - 1, 29), red);
    const int blueStart = int(std::ceil(20 + widths[0].toDouble() + 1.5));
    EXPECT_EQ(testing::pixelAt(shot, blueStart, 20), blue);
    // The rest of the bar is the hairline colour, square where it meets the blue part.
    const int restStart = int(std::ceil(20 + widths[0].toDouble() + widths[1].toDouble() + 3));
    EXPECT_EQ(testing::pixelAt(shot, restStart + 1, 20), testing::pixelAt(shot, restStart + 1, 25));
    EXPECT_NE(testing::pixelAt(shot, restStart + 1, 25), QColor(255, 255, 255));
    EXPECT_NE(testing::pixelAt(shot, 219, 20), testing::pixelAt(shot, 219, 25)) << "the bar's far end is rounded";
}

} // namespace
} // namespace corvalinth::kit
