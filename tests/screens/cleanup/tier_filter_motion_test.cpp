// Changing the Developer Junk tier filter eases the cards out and in
// (0.15 s, ease-out); with reduced motion they go and come at once, and a new
// measurement never eases.

#include "kit/theme/theme.h"
#include "tests/model/model_test_support.h"
#include "tests/screens/cleanup/junk_fixtures.h"
#include "tests/screens/cleanup/screen_harness.h"

#include <QMetaObject>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::junk {
namespace {

using testing::finding;
using testing::waitUntil;

class TierFilterMotionTest : public testing::ScreenTest {
protected:
    void showResults()
    {
        load("DevJunkScreen", {1160, 900});
        DevJunkScanner::Results junk;
        auto gradle = finding("gradle", JunkTier::safe, 1'200'000'000, "Android / JVM");
        gradle.title = "Gradle caches";
        auto docker = finding("docker", JunkTier::review, 3'000'000'000, "Docker");
        docker.title = "Docker Desktop data";
        junk.findings = {gradle, docker};
        model->junk().setResults(junk);
        model->junk().setState(model::ScanState::done());
        settle();
    }
    QQuickItem* card(const char* title) const
    {
        std::vector<QQuickItem*> out;
        collect(
            screen, [&](QQuickItem* i) { return i->objectName() == QLatin1String("junkCard_") + title; }, out);
        return out.empty() ? nullptr : out.front();
    }
    // A chip's click, delivered at once so the test sees the very start of
    // what it sets going (a pointer click would let the animation run on).
    void clickChip(int tier)
    {
        auto chips = showing([&](QQuickItem* i) { return i->objectName() == QStringLiteral("legendChip%1").arg(tier); });
        ASSERT_EQ(chips.size(), 1u);
        ASSERT_TRUE(QMetaObject::invokeMethod(chips.front(), "clicked"));
    }
};

TEST_F(TierFilterMotionTest, CardsEaseOutAndInWhenTheFilterChanges)
{
    showResults();
    QQuickItem* safe = card("Safe");
    QQuickItem* review = card("Review");
    ASSERT_NE(safe, nullptr);
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(safe->isVisible());
    const qreal fullHeight = safe->height();

    clickChip(2); // only Review
    EXPECT_TRUE(safe->isVisible()) << "the leaving card fades rather than vanishing";
    EXPECT_GT(safe->opacity(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return !safe->isVisible(); })) << "and is gone once the ease ends";
    EXPECT_TRUE(review->isVisible());

    clickChip(2); // every tier again
    EXPECT_LT(safe->opacity(), 1.0) << "the arriving card starts faint";
    EXPECT_LT(safe->height(), fullHeight) << "and low, so the cards below slide down";
    ASSERT_TRUE(waitUntil([&] { return safe->opacity() == 1.0; }));
    settle();
    EXPECT_TRUE(safe->isVisible());
    EXPECT_DOUBLE_EQ(safe->height(), fullHeight);
}

TEST_F(TierFilterMotionTest, ReducedMotionAndNewResultsChangeAtOnce)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    showResults();
    QQuickItem* safe = card("Safe");
    ASSERT_NE(safe, nullptr);
    const qreal fullHeight = safe->height();
    clickChip(2);
    EXPECT_FALSE(safe->isVisible()) << "no ease under reduced motion";
    clickChip(2);
    EXPECT_TRUE(safe->isVisible());
    EXPECT_DOUBLE_EQ(safe->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(safe->height(), fullHeight);

    // A measurement that finds nothing safe any more takes the card away at
    // once, motion or not: only the filter eases.
    kit::Theme::instance()->appearance().forceReduceMotion(false);
    DevJunkScanner::Results junk;
    auto docker = finding("docker", JunkTier::review, 3'000'000'000, "Docker");
    junk.findings = {docker};
    model->junk().setResults(junk);
    settle();
    EXPECT_FALSE(safe->isVisible());
}

} // namespace
} // namespace corvalinth::screens::cleanup::junk
