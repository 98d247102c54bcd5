// Pixel probes of the painted backgrounds: shadows and the hero wash.
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <gtest/gtest.h>

#include <cmath>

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
