/*
 * Renders the fixture's tiles to an image and compares single pixels with colours worked out from
 * the style, for both looks at pixel ratios 1 and 2. One image follows another from the same
 * scene, with a lens or a pin changed in between, so the order of the steps matters. Comparisons
 * allow small tolerances for blending and rounding. A second test checks the size limits for
 * corners and labels without drawing anything.
 */
#include "kit/theme/theme.h"
#include "screens/understand/map/map_painter.h"
#include "screens/understand/map/tile_cache.h"
#include "tests/screens/understand/map/map_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace corvalinth::screens::understand::map {
namespace {

using testing::tileNamed;

struct Probe {
    QColor color;
    int alpha;
};

// The pixel under a point in canvas points, unpremultiplied.
Probe probe(const QImage& image, double x, double y)
{
    // At ratio 2 the canvas point 10, 20 is read from pixel 20, 40.
    const double ratio = image.devicePixelRatio();
    const QColor c = image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    return {c, c.alpha()};
}

// The largest difference in any one channel, not the sum: 10, 20, 30 against 12, 25, 30 gives 5.
// Alpha is left out and has to be checked separately.
int distance(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    // A straight line between the two colours, where t = 0 gives a and t = 1 gives b. It has to
    // stay in that range for the channels to be valid.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The tile gradient's colour at a point: from the kind colour x 0.92 at the
// top-left corner to x 0.66 at the bottom-right one.
QColor gradientAt(const MapStyle& style, FileKind kind, const treemap::Rect& r, double x, double y)
{
    const double dx = r.width, dy = r.height;
    // Projects the point onto the tile's diagonal, giving 0 at the top-left corner and 1 at the
    // bottom-right. In a 30 by 40 tile the top-right corner gives 900/2500 = 0.36.
    const double t = ((x - r.x) * dx + (y - r.y) * dy) / (dx * dx + dy * dy);
    return mix(style.kindColor(kind, 0.92), style.kindColor(kind, 0.66), t);
}

struct Look {
    bool dark;
    double ratio;
};

// GoogleTest finds this function through the namespace of Look, so the two have to stay together.
// It makes a failing parameter readable.
void PrintTo(const Look& look, std::ostream* out)
{
    *out << (look.dark ? "dark" : "light") << " at ratio " << look.ratio;
}

class MapDrawing : public ::testing::TestWithParam<Look> {};

TEST_P(MapDrawing, pixelProbes)
{
    const Look look = GetParam();
    auto fixture = testing::mapFixture();
    // The theme is shared by the whole process. The look is forced just long enough to read the
    // style and then released, so that later tests do not inherit it.
    kit::Theme::instance()->appearance().forceLook(look.dark ? kit::Look::dark : kit::Look::light);
    const MapStyle style = MapStyle::fromTheme(*kit::Theme::instance());
    kit::Theme::instance()->appearance().forceLook(std::nullopt);
    TreemapCache cache;
    // This is a reference, and the tile pointers below point into the same list, so the cache has
    // to outlive all the drawing in this test.
    const auto& tiles = cache.tiles(fixture.tree, fixture.root, 800, 500, 2);
    const auto* big = tileNamed(tiles, "big.mp4");
    const auto* zip = tileNamed(tiles, "backup.zip");
    const auto* locked = tileNamed(tiles, "Locked");
    const auto* videos = tileNamed(tiles, "Videos");
    ASSERT_TRUE(big && zip && locked && videos);
    ASSERT_TRUE(videos->isContainer);

    // No lens, nothing pinned: the file tile shows its kind's gradient.
    MapScene scene{&tiles, nullptr, {}, &style};
    QImage image = draw::renderTiles(scene, 800, 500, look.ratio);
    ASSERT_EQ(image.width(), static_cast<int>(800 * look.ratio));
    // This point, halfway across and four fifths down, is used again for the later probes of
    // big.mp4, so that they can be compared.
    const double px = big->rect.x + big->rect.width * 0.5, py = big->rect.y + big->rect.height * 0.8;
    Probe p = probe(image, px, py);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_LE(distance(p.color, gradientAt(style, FileKind::video, big->rect, px, py)), 6)
        << p.color.name().toStdString();

    // The unreadable folder: the raised surface, and the lock mark at its centre.
    const QColor surface = probe(image, locked->rect.x + 4, locked->rect.y + locked->rect.height - 12).color;
    EXPECT_LE(distance(surface, style.raisedSurface), 16) << surface.name().toStdString();
    const double cx = locked->rect.x + locked->rect.width / 2, cy = locked->rect.y + locked->rect.height / 2;
    int strongest = 0;
    // The mark's outline is not fixed to a pixel, so a 6 by 10 point window is searched in
    // half-point steps and the strongest contrast counts. At ratio 2 a step is exactly one pixel.
    for (double dy = -4; dy <= 6; dy += 0.5)
        for (double dx = -3; dx <= 3; dx += 0.5)
            strongest = std::max(strongest, distance(probe(image, cx + dx, cy + dy).color, surface));
    EXPECT_GT(strongest, 45);
    // Nothing of the mark far from the centre.
    EXPECT_LE(distance(probe(image, cx + 14, cy).color, surface), 16);

    // The media lens: the video stays, the archive is dimmed to 18 %.
    scene.lenses = {MapFilter::media};
    image = draw::renderTiles(scene, 800, 500, look.ratio);
    EXPECT_EQ(probe(image, px, py).alpha, 255);
    const Probe dim = probe(image, zip->rect.x + zip->rect.width * 0.5, zip->rect.y + zip->rect.height * 0.8);
    // 0.18 × 255 is 45.9, so alpha values from 42 to 49 pass.
    EXPECT_NEAR(dim.alpha, 0.18 * 255, 4);
    // The unreadable folder is never dimmed.
    EXPECT_EQ(probe(image, locked->rect.x + 4, locked->rect.y + locked->rect.height - 12).alpha, 255);

    // Pinned: an accent ring one point outside the tile, in the gap between tiles.
    scene.lenses = {};
    scene.pinned = big->node;
    image = draw::renderTiles(scene, 800, 500, look.ratio);
    // One point left of the edge is still within the 1.75-point inset, so the sample comes from
    // the gap and not from the tile.
    const Probe ring = probe(image, big->rect.x - 1, big->rect.y + big->rect.height / 2);
    EXPECT_GT(ring.alpha, 200);
    EXPECT_LE(distance(ring.color, style.accent), 12) << ring.color.name().toStdString();
    // A folder the scan could not read never gets the ring, even pinned.
    scene.pinned = locked->node;
    image = draw::renderTiles(scene, 800, 500, look.ratio);
    // The same place beside the locked folder must stay nearly transparent, where a ring would
    // give an alpha above 200.
    EXPECT_LT(probe(image, locked->rect.x - 1, locked->rect.y + locked->rect.height / 2).alpha, 40);
    // The locked folder was pinned for the previous check, so big.mp4 has to be pinned and drawn
    // again before its body is probed.
    scene.pinned = big->node;
    image = draw::renderTiles(scene, 800, 500, look.ratio);

    // Lit with white over its body.
    const QColor lit = probe(image, px, py).color;
    // Mixing in 18 % white lifts a channel value of 100 to about 128.
    EXPECT_LE(distance(lit, mix(gradientAt(style, FileKind::video, big->rect, px, py), Qt::white, 0.18)), 6);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, MapDrawing,
                         ::testing::Values(Look{false, 1}, Look{false, 2}, Look{true, 1}, Look{true, 2}),
                         [](const auto& info) {
                             // Gives names such as light_ratio1. The ratio is cast to an integer
                             // because a GoogleTest name may not contain the decimal point.
                             return std::string(info.param.dark ? "dark" : "light") + "_ratio"
                                    + std::to_string(static_cast<int>(info.param.ratio));
                         });

TEST(MapDrawingRules, tileShapesAndLabels)
{
    struct Case {
        double w, h;
        double radius;
        bool name, second;
    };
    // The sizes sit on either side of each limit, and the limits themselves are excluded. The
    // shorter side decides the radius: above 48 gives 9, above 16 gives 6, otherwise 1.5. A name
    // needs more than 54 in width and 26 in height, and the second line more than 42 in height.
    const Case cases[] = {
        {48, 100, 6, false, false}, {48.5, 48.5, 9, false, false}, {16, 16, 1.5, false, false},
        {54, 100, 9, false, false}, {55, 27, 6, true, false},      {100, 26, 6, false, false},
        {55, 43, 6, true, true},    {55, 42, 6, true, false},      {16.5, 16.5, 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(draw::cornerRadius(c.w, c.h), c.radius);
        EXPECT_EQ(draw::tileShowsName(c.w, c.h), c.name);
        EXPECT_EQ(draw::tileShowsSecondLine(c.w, c.h), c.second);
    }
    // The limit is exclusive here too: 58 shows no labels, 58.5 does.
    EXPECT_FALSE(draw::containerShowsLabels(58));
    EXPECT_TRUE(draw::containerShowsLabels(58.5));

    auto fixture = testing::mapFixture();
    for (const FileNode* child : fixture.root->children()) {
        if (child->name() == "Videos") {
            // The folder's figure is the sum of its files, 40 + 10 + 2, followed by their count; a
            // single file shows just its size.
            EXPECT_EQ(draw::secondLine(*child).toStdString(), "52G · 3 files");
        } else if (child->name() == "big.mp4") {
            EXPECT_EQ(draw::secondLine(*child).toStdString(), "30G");
        }
    }
}

} // namespace
} // namespace corvalinth::screens::understand::map
