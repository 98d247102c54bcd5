// The Theme's colours in the four looks, the kind colours, the container
// well by depth and the scaled kind colour.
#include "kit/theme/palette.h"
#include "kit/theme/theme.h"

#include <QColor>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>

namespace corvalinth::kit {
namespace {

// Colour channels run from 0 to 255 but alpha from 0 to 1. An entry with only three numbers is
// opaque.
struct Rgba {
    int r, g, b;
    double a = 1.0;
};

// A high contrast value is listed only where it differs. Left empty, the light or dark value is
// expected in the matching high contrast look too.
struct ColorCase {
    const char* name;
    Rgba light;
    Rgba dark;
    std::optional<Rgba> highContrastLight = std::nullopt;
    std::optional<Rgba> highContrastDark = std::nullopt;
};

// Needs one row for each colour the Theme counts, so a new colour property also needs a row here.
// Only textSecondary and textTertiary change under high contrast; textTertiary, for example, goes
// from alpha 0.60 to 0.80 in the light look.
const ColorCase kColors[] = {
    {"windowBackground", {243, 244, 246}, {15, 17, 20}},
    {"surface", {255, 255, 255}, {23, 25, 29}},
    {"raisedSurface", {255, 255, 255}, {31, 34, 39}},
    {"sidebarSurface", {236, 238, 241}, {24, 27, 31}},
    {"deepBackground", {230, 232, 236}, {10, 12, 14}},
    {"hairline", {15, 20, 30, 0.10}, {255, 255, 255, 0.08}},
    {"strongHairline", {0, 0, 0, 0.16}, {255, 255, 255, 0.11}},
    {"shadow", {0, 0, 0, 0.10}, {0, 0, 0, 0.45}},
    {"textPrimary", {19, 19, 26}, {244, 244, 247}},
    {"textSecondary", {19, 19, 26, 0.74}, {235, 235, 245, 0.66}, Rgba{19, 19, 26, 0.90}, Rgba{235, 235, 245, 0.88}},
    {"textTertiary", {19, 19, 26, 0.60}, {235, 235, 245, 0.50}, Rgba{19, 19, 26, 0.80}, Rgba{235, 235, 245, 0.78}},
    {"textQuaternary", {19, 19, 26, 0.30}, {235, 235, 245, 0.42}},
    {"subtleFill", {0, 0, 0, 0.035}, {255, 255, 255, 0.045}},
    {"pressedFill", {0, 0, 0, 0.055}, {255, 255, 255, 0.065}},
    {"accent", {10, 114, 130}, {57, 208, 224}},
    {"accentWash", {12, 143, 162, 0.11}, {57, 208, 224, 0.14}},
    {"onAccent", {255, 255, 255}, {5, 33, 39}},
    {"teal", {11, 138, 155}, {47, 184, 201}},
    {"violet", {118, 86, 210}, {155, 127, 240}},
    {"orange", {197, 101, 27}, {238, 145, 71}},
    {"slate", {94, 106, 120}, {127, 139, 154}},
    {"pink", {196, 76, 126}, {224, 108, 156}},
    {"blue", {55, 103, 200}, {91, 141, 239}},
    {"purple", {142, 85, 154}, {192, 107, 168}},
    {"indigo", {58, 98, 176}, {74, 123, 196}},
    {"olive", {122, 107, 66}, {154, 138, 94}},
    {"danger", {189, 57, 50}, {240, 112, 95}},
    {"warning", {141, 94, 22}, {229, 169, 60}},
    {"safe", {37, 117, 72}, {76, 203, 135}},
    {"reserved", {88, 96, 170, 0.30}, {140, 150, 235, 0.34}},
};

void expectColor(const QColor& actual, Rgba expected, const std::string& what)
{
    // A property name the Theme does not know yields an empty variant and from it an invalid
    // colour, so a misspelt row stops here and is not compared as black.
    ASSERT_TRUE(actual.isValid()) << what;
    const QColor rgb = actual.toRgb();
    EXPECT_EQ(rgb.red(), expected.r) << what;
    EXPECT_EQ(rgb.green(), expected.g) << what;
    EXPECT_EQ(rgb.blue(), expected.b) << what;
    // An alpha kept in 8 bits is off by at most 1/510, about 0.00196, and passes. 0.5 stored as
    // 128/255 reads back as 0.50196.
    EXPECT_NEAR(rgb.alphaF(), expected.a, 0.002) << what;
}

// Theme::instance() is shared by all tests in the process, so a forced look would carry over into
// the next one. TearDown also runs after a failed ASSERT, which a reset at the end of the test
// body would not.
class ThemeLook : public ::testing::Test {
protected:
    void TearDown() override { Theme::instance()->appearance().forceLook(std::nullopt); }
};

TEST_F(ThemeLook, EveryColourPropertyHasItsValueInEachOfTheFourLooks)
{
    Theme* theme = Theme::instance();
    ASSERT_EQ(std::size(kColors), std::size_t(kThemeColorCount));
    const Look looks[] = {Look::light, Look::dark, Look::highContrastLight, Look::highContrastDark};
    for (Look look : looks) {
        theme->appearance().forceLook(look);
        for (const ColorCase& c : kColors) {
            // The base value comes from light or dark, and the two checks below replace it only
            // when the look is high contrast and the row has its own value for it.
            Rgba expected = isDarkLook(look) ? c.dark : c.light;
            if (look == Look::highContrastLight && c.highContrastLight)
                expected = *c.highContrastLight;
            if (look == Look::highContrastDark && c.highContrastDark)
                expected = *c.highContrastDark;
            const QVariant value = theme->property(c.name);
            expectColor(value.value<QColor>(), expected, std::string(c.name) + " in look " + std::to_string(int(look)));
        }
    }
}

TEST_F(ThemeLook, SwitchingTheLookNotifiesAndChangesEveryColourAtOnce)
{
    Theme* theme = Theme::instance();
    // The starting look is set before connecting, so this change is not counted and the later
    // switch to dark is sure to be a real one.
    theme->appearance().forceLook(Look::light);
    int notifications = 0;
    QObject::connect(theme, &Theme::lookChanged, theme, [&] { ++notifications; });
    const QColor lightBackground = theme->windowBackground();
    theme->appearance().forceLook(Look::dark);
    // The whole switch sends one signal, not one per colour.
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(theme->dark());
    EXPECT_NE(theme->windowBackground(), lightBackground);
    theme->appearance().forceLook(Look::dark);
    EXPECT_EQ(notifications, 1) << "an unchanged look does not notify";
    // The lambda refers to a local counter while the theme outlives this test, so the connection
    // has to go before the counter does.
    QObject::disconnect(theme, &Theme::lookChanged, theme, nullptr);
}

TEST(KindColors, AreFixedAndTheSameInEveryLook)
{
    const Rgba expected[] = {
        {107, 118, 132}, {91, 141, 239}, {240, 150, 90}, {166, 139, 250}, {229, 118, 108},
        {54, 182, 198},  {76, 196, 135}, {201, 166, 70}, {224, 125, 181}, {140, 152, 168},
    };
    for (int kind = 0; kind < kFileKindCount; ++kind) {
        // Even kinds are read in the light look and odd ones in the dark, against a single table
        // that has no column for the look.
        Theme::instance()->appearance().forceLook(kind % 2 ? Look::dark : Look::light);
        expectColor(Theme::instance()->kindColor(kind), expected[kind], "kind " + std::to_string(kind));
    }
    // This test does not use the ThemeLook fixture, so it has to release the forced look itself.
    Theme::instance()->appearance().forceLook(std::nullopt);
    expectColor(Theme::instance()->kindColor(42), expected[9], "an unknown kind reads as other");
}

TEST(ContainerWell, ClampsTheDepthToZeroThroughThree)
{
    struct Case {
        int depth;
        double lightAlpha;
        double darkAlpha;
    };
    // Each level adds 0.022 to the alpha: in light, depth 1 is 0.05 + 0.022 = 0.072 and depth 3 is
    // 0.05 + 0.066 = 0.116. Depth -1 reads as 0, and 7 reads as 3.
    const Case cases[] = {{-1, 0.05, 0.035}, {0, 0.05, 0.035}, {1, 0.072, 0.057}, {3, 0.116, 0.101}, {7, 0.116, 0.101}};
    for (const Case& c : cases) {
        expectColor(containerWell(c.depth, Look::light), {20, 22, 26, c.lightAlpha},
                    "light " + std::to_string(c.depth));
        expectColor(containerWell(c.depth, Look::dark), {255, 255, 255, c.darkAlpha},
                    "dark " + std::to_string(c.depth));
        expectColor(containerWell(c.depth, Look::highContrastDark), {255, 255, 255, c.darkAlpha}, "hc dark");
    }
}

TEST(KindColorScaledBy, MultipliesEachComponentAndStaysInRange)
{
    struct Case {
        FileKind kind;
        double factor;
        Rgba expected;
    };
    // Each component is limited on its own. For the image kind at 1.2, red 240 becomes 288 and is
    // held at 255, while 150 and 90 become 180 and 108. A negative factor ends at 0 and does not
    // wrap around.
    const Case cases[] = {
        {FileKind::video, 1.0, {91, 141, 239}},
        {FileKind::video, 0.5, {46, 71, 120}},   // 45.5, 70.5, 119.5 round half up
        {FileKind::image, 3.0, {255, 255, 255}}, // brightened past white: held at white
        {FileKind::directory, 3.0, {255, 255, 255}},
        {FileKind::image, 1.2, {255, 180, 108}}, // only the red passes 255 and is held there
        {FileKind::code, 0.0, {0, 0, 0}},
        {FileKind::code, -1.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const QColor scaled = kindColorScaledBy(c.kind, c.factor);
        const std::string what = "kind " + std::to_string(int(c.kind)) + " x" + std::to_string(c.factor);
        ASSERT_TRUE(scaled.isValid()) << what;
        EXPECT_NEAR(scaled.red(), c.expected.r, 1) << what;
        EXPECT_NEAR(scaled.green(), c.expected.g, 1) << what;
        EXPECT_NEAR(scaled.blue(), c.expected.b, 1) << what;
        // The factor leaves alpha alone, so even a factor of 0 gives opaque black and not a
        // transparent colour.
        EXPECT_EQ(scaled.alpha(), 255) << what;
    }
}

} // namespace
} // namespace corvalinth::kit
