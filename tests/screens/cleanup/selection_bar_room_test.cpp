// The floating selection bar never covers what the list shows last: scrolled
// to the end, the last row (and any section header) ends above the bar,
// whether the bar came before or after the scrolling.

#include "kit/theme/theme.h"
#include "tests/screens/cleanup/duplicate_fixtures.h"
#include "tests/screens/cleanup/junk_fixtures.h"
#include "tests/screens/cleanup/screen_harness.h"
#include "tests/support/tree_builder.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup {
namespace {

using testing::finding;
using testing::folder;
using testing::group;

// Checks that the floating selection bar leaves the end of a list readable on the junk and
// duplicates screens. Each test fills the model directly, with no scan, then runs two orders: tick
// before a final scroll, or scroll and then tick. The fixture finds the scrolling view, drives it
// to its end and measures in scene coordinates, where y grows downwards, so "above the bar" means
// a smaller or equal y. settle() has to run between a change and a measurement, because layout
// follows the model through the event loop.
class SelectionBarRoomTest : public testing::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // settle() waits only about 30 ms, so an animation still running could leave positions
        // measured midway. The base TearDown lifts this override.
        kit::Theme::instance()->appearance().forceReduceMotion(true);
    }

    // The scrolling view that holds the rows.
    QQuickItem* flickable() const
    {
        // The height limit passes over small flickables. A list view matches too, since it derives
        // from QQuickFlickable.
        auto found = showing([](QQuickItem* i) { return i->inherits("QQuickFlickable") && i->height() > 200; });
        return found.empty() ? nullptr : found.front();
    }
    void scrollToEnd()
    {
        QQuickItem* view = flickable();
        ASSERT_NE(view, nullptr);
        for (int round = 0; round < 3; ++round) { // a list view may learn its full height as it goes
            // With content 900, bottom margin 80, origin 0 and height 400, the end is 580. The
            // margin counts because it is room past the last row.
            const qreal end = view->property("contentHeight").toReal() + view->property("bottomMargin").toReal()
                              + view->property("originY").toReal() - view->height();
            // Content shorter than the view would give an end before the start, so the position
            // stops at the top.
            view->setProperty("contentY", std::max<qreal>(end, view->property("originY").toReal()
                                                                   - view->property("topMargin").toReal()));
            settle();
        }
    }
    // Scene rectangle of an item.
    static QRectF sceneRect(QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The bottom of the lowest showing item inside the scrolling view that
    // passes `test`, in scene coordinates.
    qreal lowestBottom(const std::function<bool(QQuickItem*)>& test) const
    {
        // Stays 0 when nothing matches, which is why the tests assert a positive result before
        // comparing.
        qreal bottom = 0;
        for (QQuickItem* item : showing(test))
            bottom = std::max(bottom, sceneRect(item).bottom());
        return bottom;
    }
    // The bar's capsule: the child of the bar that is drawn with its border.
    qreal barTop(const char* barName) const
    {
        QQuickItem* bar = named(barName);
        EXPECT_NE(bar, nullptr) << barName;
        if (!bar)
            return 0;
        // Starts from the bar's bottom and moves up to the highest visible rectangle, so empty
        // space in the bar above its capsule does not count as covered.
        qreal top = sceneRect(bar).bottom();
        for (QQuickItem* child : bar->childItems())
            if (child->isVisible() && child->inherits("QQuickRectangle"))
                top = std::min(top, sceneRect(child).top());
        return top;
    }

    // Filled only by the duplicates test. As a fixture member it outlives the model, which
    // TearDown destroys first.
    std::shared_ptr<FileTree> tree;
};

bool isCheckBox(QQuickItem* i)
{
    return i->inherits("QQuickCheckBox");
}

TEST_F(SelectionBarRoomTest, DeveloperJunkScrolledToTheEnd)
{
    load("DevJunkScreen", {1160, 520});
    DevJunkScanner::Results junk;
    for (int i = 0; i < 12; ++i)
        junk.findings.push_back(finding("cache" + std::to_string(i), JunkTier::caution, 100'000'000 + i));
    for (int i = 0; i < 6; ++i)
        junk.nodeModules.push_back(folder("project" + std::to_string(i), 50'000'000 + i, 200, 150));
    model->junk().setResults(junk);
    model->junk().setState(model::ScanState::done());
    model->junk().setSelected({});
    model->junk().setSelectedNodeModules({});
    settle();

    struct Order {
        const char* what;
        bool tickFirst;
    } orders[] = {{"ticked, then scrolled", true}, {"scrolled, then ticked", false}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.what);
        // Drops the tick left by the previous round, so the first scroll happens with nothing
        // selected.
        model->junk().setSelected({});
        settle();
        scrollToEnd();
        if (order.tickFirst) {
            model->junk().setSelected({"cache0"});
            settle();
            scrollToEnd();
        } else {
            // No scroll follows here: the view itself has to keep its end clear when the bar
            // arrives.
            model->junk().setSelected({"cache0"});
            settle();
        }
        const qreal rows = lowestBottom(isCheckBox);
        const qreal cards =
            lowestBottom([](QQuickItem* i) { return i->objectName().startsWith(QLatin1String("junkCard_")); });
        ASSERT_GT(rows, 0);
        // A bar top at 430 needs the last card to end at 422 or higher up.
        EXPECT_LE(cards + 8, barTop("junkSelectionBar")) << "the last card ends above the bar";
        EXPECT_LE(rows, barTop("junkSelectionBar"));
    }
    shot("dev-junk-scrolled-to-the-end");
}

TEST_F(SelectionBarRoomTest, DuplicatesScrolledToTheEnd)
{
    testing::TreeBuilder b("/home/u");
    b.file("Pictures/a.jpg", 4'000'000);
    tree = b.finish();
    model->setScanRootPath("/home/u");
    model->setRoot(model::NodeRef(tree, b.root()));
    load("DuplicatesScreen", {1160, 520});
    std::vector<DuplicateGroup> groups;
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // Sizes fall from 4,000,000 to 3,999,993, so no two groups tie.
        groups.push_back(group("g" + n, 4'000'000 - i, {"/home/u/A/f" + n + ".jpg", "/home/u/B/f" + n + ".jpg"}));
    }
    model->duplicates().setGroups(groups);
    model->duplicates().setState(model::ScanState::done());
    settle();

    struct Order {
        const char* what;
        bool tickFirst;
    } orders[] = {{"ticked, then scrolled", true}, {"scrolled, then ticked", false}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.what);
        model->duplicates().setSelected({});
        settle();
        scrollToEnd();
        if (order.tickFirst) {
            model->duplicates().setSelected({"/home/u/B/f0.jpg"});
            settle();
            scrollToEnd();
        } else {
            model->duplicates().setSelected({"/home/u/B/f0.jpg"});
            settle();
        }
        const qreal rows = lowestBottom(isCheckBox);
        // The group cards are the list's delegates.
        auto* delegates = flickable()->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(delegates, nullptr);
        qreal cards = 0;
        // Measures every visible child, so a section header counts as well as a card.
        for (QQuickItem* card : delegates->childItems())
            if (card->isVisible())
                cards = std::max(cards, sceneRect(card).bottom());
        ASSERT_GT(rows, 0);
        EXPECT_LE(cards + 8, barTop("duplicatesSelectionBar")) << "the last card ends above the bar";
        EXPECT_LE(rows, barTop("duplicatesSelectionBar"));
    }
    shot("duplicates-scrolled-to-the-end");
}

} // namespace
} // namespace corvalinth::screens::cleanup
