// The clean-up screens by keyboard and screen reader: every stop of the Tab
// walk shows where focus is, and a check box changes the selection the same
// way whether it is clicked, ticked with Space or toggled by assistive
// technology.

#include "kit/theme/theme.h"
#include "tests/screens/cleanup/duplicate_fixtures.h"
#include "tests/screens/cleanup/junk_fixtures.h"
#include "tests/screens/cleanup/screen_harness.h"
#include "tests/support/tree_builder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup {
namespace {

using testing::finding;
using testing::folder;
using testing::group;

// The selection holds the ids while the check box names use the titles, so the two are made
// different here. One finding is safe and one is caution, which lets a tier filter hide one and
// keep the other.
DevJunkScanner::Results someJunk()
{
    DevJunkScanner::Results junk;
    auto npm = finding("npm", JunkTier::caution, 800'000'000);
    npm.title = "npm cache";
    auto gradle = finding("gradle", JunkTier::safe, 1'200'000'000, "Android / JVM");
    gradle.title = "Gradle caches";
    junk.findings = {gradle, npm};
    junk.nodeModules = {folder("shop", 400'000'000, 200, 150)};
    return junk;
}

class KeyboardTest : public testing::ScreenTest {
protected:
    // The screen is loaded before the results arrive. Both selections are emptied last, so the
    // tests start from nothing ticked whatever the earlier calls selected.
    void showJunk()
    {
        load("DevJunkScreen", {1160, 900});
        model->junk().setResults(someJunk());
        model->junk().setState(model::ScanState::done());
        model->junk().setSelected({});
        model->junk().setSelectedNodeModules({});
        settle();
    }
    void showDuplicates()
    {
        testing::TreeBuilder b("/home/u");
        b.file("Pictures/a.jpg", 4'000'000);
        // The fixture holds the tree as well, so it lives on after this helper and its builder are
        // gone.
        tree = b.finish();
        model->setScanRootPath("/home/u");
        model->setRoot(model::NodeRef(tree, b.root()));
        load("DuplicatesScreen", {1160, 820});
        // Seven copies are more than the card lists at first, which is what brings up the "Show
        // more" button.
        model->duplicates().setGroups({group("photos", 4'000'000,
                                             {"/home/u/Pictures/a.jpg", "/home/u/Desktop/a copy.jpg",
                                              "/home/u/Old/a.jpg", "/home/u/Older/a.jpg", "/home/u/Oldest/a.jpg",
                                              "/home/u/Backup/a.jpg", "/home/u/Spare/a.jpg"})});
        model->duplicates().setState(model::ScanState::done());
        model->duplicates().setSelected({});
        settle();
    }

    // Rings showing anywhere in the window.
    std::vector<QQuickItem*> shownRings() const
    {
        std::vector<QQuickItem*> out;
        // isVisible() also takes the parents into account, so a ring inside a hidden control is
        // not counted.
        collect(
            window->contentItem(),
            [](QQuickItem* i) { return i->objectName() == QLatin1String("focusRing") && i->isVisible(); }, out);
        return out;
    }
    // Climbs the parent chain starting with the item itself, so an item lies within itself. A null
    // item or a null ancestor gives false.
    static bool within(QQuickItem* item, QQuickItem* ancestor)
    {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i == ancestor)
                return true;
        return false;
    }
    // Tabs through the screen until focus comes back to where it started;
    // at every stop exactly one ring shows, and it belongs to the focused
    // control (inside it, or beside a text field in the field's frame).
    // Returns the controls focused, in order.
    std::vector<QQuickItem*> walkTabStops()
    {
        // Key presses move the active focus once the window is active, so the walk waits for that
        // first.
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        std::vector<QQuickItem*> stops;
        // Eighty presses are the upper limit. If focus never comes back to the first stop, the
        // walk ends anyway and returns what it collected.
        for (int step = 0; step < 80; ++step) {
            QTest::keyClick(window.get(), Qt::Key_Tab);
            settle();
            QQuickItem* focused = window->activeFocusItem();
            // A press that leaves focus nowhere, or on the window's root, uses up a step but is
            // not a stop.
            if (!focused || focused == window->contentItem())
                continue;
            // Back at the first control: stop before recording it twice.
            if (!stops.empty() && focused == stops.front())
                break;
            stops.push_back(focused);
            const QString what = focused->property("text").toString() + " (" + focused->metaObject()->className()
                                 + ")";
            const auto rings = shownRings();
            EXPECT_EQ(rings.size(), 1u) << "focus on " << what.toStdString();
            // The count check above does not end the function, so front() needs this guard against
            // an empty list.
            if (rings.size() == 1) {
                EXPECT_TRUE(within(rings.front(), focused) || within(rings.front(), focused->parentItem()))
                    << "the ring shows away from " << what.toStdString();
            }
        }
        return stops;
    }
    static int boxes(const std::vector<QQuickItem*>& stops)
    {
        // inherits() also accepts types derived from the check box, which a comparison of class
        // names would miss.
        return int(std::count_if(stops.begin(), stops.end(), [](QQuickItem* i) { return i->inherits("QQuickCheckBox"); }));
    }

    std::shared_ptr<FileTree> tree;
};

TEST_F(KeyboardTest, EveryTabStopOfDeveloperJunkShowsTheRing)
{
    showJunk();
    const auto stops = walkTabStops();
    // The number of boxes is exact, while the total is a lower bound: three boxes and three chips
    // make six, and other controls may take focus too.
    EXPECT_EQ(boxes(stops), 3) << "the two caches and the folder";
    EXPECT_GE(stops.size(), 6u) << "the three legend chips as well";
}

TEST_F(KeyboardTest, EveryTabStopOfDuplicatesShowsTheRing)
{
    showDuplicates();
    const auto stops = walkTabStops();
    EXPECT_GE(boxes(stops), 3) << "the copies the card shows before \"Show more\"";
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                            [](QQuickItem* i) { return i->objectName() == QLatin1String("showMore"); }))
        << "the card's show-more button";
}

// A tier chip chosen with Space keeps the focus and its ring: the legend
// changes the chips in place rather than making new ones.
TEST_F(KeyboardTest, ATierChipKeepsTheFocusThroughItsOwnChange)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    showJunk();
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Gives an empty name when nothing has focus, so the loop below can compare without checking
    // for null.
    const auto focusedName = [&] {
        QQuickItem* focused = window->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    // Ends at the chip or after 40 presses; the assertion that follows tells the two apart.
    for (int step = 0; step < 40 && focusedName() != QLatin1String("legendChip0"); ++step)
        QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("legendChip0"));
    // The pointer is kept because a rebuilt chip could carry the same name and still be a
    // different item.
    QQuickItem* chip = window->activeFocusItem();
    // The first press narrows the list to Safe, which hides the npm cache because it is a caution
    // finding. The second press on the same chip clears the filter and brings it back.
    for (bool only : {true, false}) {
        SCOPED_TRACE(only ? "only Safe" : "every tier");
        QTest::keyClick(window.get(), Qt::Key_Space);
        settle();
        EXPECT_EQ(window->activeFocusItem(), chip) << "the same chip, still focused";
        EXPECT_EQ(showsText("npm cache"), !only);
        EXPECT_EQ(shownRings().size(), 1u);
    }
}

// Space on a focused box and a screen reader's Toggle both tick through the
// selection, like a click; the box reads what it draws.
TEST_F(KeyboardTest, SpaceAndTheToggleActionChangeTheSelection)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    showJunk();
    QQuickItem* npm = checkBox("Select npm cache, Rebuilds, 800 MB");
    ASSERT_NE(npm, nullptr);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (int step = 0; step < 40 && !npm->hasActiveFocus(); ++step)
        QTest::keyClick(window.get(), Qt::Key_Tab);
    ASSERT_TRUE(npm->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Space);
    settle();
    // Nothing was selected before, so the set has to hold exactly the id of the one box that Space
    // ticked.
    EXPECT_EQ(model->junk().selected(), (std::set<std::string>{"npm"}));
    EXPECT_TRUE(showsText("800 MB"));
    expectPictureShows(shot("dev-junk-focus-on-a-box"), "junkSelectionBar");

    // The steps build on each other, starting from npm ticked above: toggling Gradle gives both,
    // toggling npm leaves Gradle, pressing npm gives both again and pressing Gradle leaves npm.
    // Toggle and press must therefore do the same thing.
    struct Step {
        const char* box;
        QString action;
        std::set<std::string> selected;
    } steps[] = {
        {"Select Gradle caches, Safe, 1.2 GB", QAccessibleActionInterface::toggleAction(), {"gradle", "npm"}},
        {"Select npm cache, Rebuilds, 800 MB", QAccessibleActionInterface::toggleAction(), {"gradle"}},
        {"Select npm cache, Rebuilds, 800 MB", QAccessibleActionInterface::pressAction(), {"gradle", "npm"}},
        {"Select Gradle caches, Safe, 1.2 GB", QAccessibleActionInterface::pressAction(), {"npm"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.box) + " " + step.action.toStdString());
        QQuickItem* box = checkBox(step.box);
        ASSERT_NE(box, nullptr);
        // Qt keeps ownership of this interface, so the test must not delete it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(step.action);
        settle();
        EXPECT_EQ(model->junk().selected(), step.selected);
        // The box's own name decides which id to look for; count() gives 0 or 1, which becomes the
        // expected tick.
        const bool ticked = step.selected.count(box->property("name").toString().contains("npm") ? "npm" : "gradle");
        EXPECT_EQ(box->property("checked").toBool(), ticked);
        EXPECT_EQ(iface->state().checked, ticked);
    }
    // After all that the boxes still follow the selection when it changes elsewhere.
    model->junk().setSelected({});
    // The change comes from the model this time. A box whose checked value had been overwritten by
    // the earlier actions would no longer follow it and would stay ticked.
    settle();
    EXPECT_FALSE(checkBox("Select npm cache, Rebuilds, 800 MB")->property("checked").toBool());
    EXPECT_FALSE(checkBox("Select Gradle caches, Safe, 1.2 GB")->property("checked").toBool());
}

} // namespace
} // namespace corvalinth::screens::cleanup
