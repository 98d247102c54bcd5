#include "kit/theme/theme.h"
#include "tests/screens/cleanup/junk_fixtures.h"
#include "tests/screens/cleanup/screen_harness.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::junk {
namespace {

using testing::finding;
using testing::folder;

// What a measurement of a busy developer's home might find: a safe cache
// changed 89 days ago, a rebuildable one untouched for 90 days holding two
// licence-like files, a review item, an idle and a busy node_modules, a
// discovered cache with a licence, one reached through a link, and a large
// folder worth a look.
DevJunkScanner::Results busyHome()
{
    DevJunkScanner::Results junk;
    auto gradle = finding("gradle", JunkTier::safe, 1'200'000'000, "Android / JVM");
    gradle.title = "Gradle caches";
    gradle.daysSinceTouched = 89;
    auto npm = finding("npm", JunkTier::caution, 800'000'000, "Node.js");
    npm.title = "npm cache";
    npm.daysSinceTouched = 90;
    npm.licences = {"LICENSE.key", "serial.txt"};
    auto docker = finding("docker", JunkTier::review, 3'000'000'000, "Docker");
    docker.title = "Docker Desktop data";
    junk.findings = {gradle, npm, docker};
    junk.nodeModules = {folder("shop", 400'000'000, 200, 150), folder("blog", 90'000'000, 10, 2)};
    auto disc = finding("disc", JunkTier::caution, 70'000'000, "");
    disc.title = "Some App";
    disc.evidence = JunkEvidence::conventional;
    disc.licences = {"licence.dat"};
    auto linked = finding("linked", JunkTier::caution, 60'000'000, "");
    linked.title = "Linked Cache";
    linked.evidence = JunkEvidence::conventional;
    linked.removable = false;
    linked.identity.reset();
    linked.notRemovableReason = DevJunkScanner::kLinkOnRouteReason;
    junk.candidates = {disc, linked};
    auto big = finding("big", JunkTier::review, 900'000'000, "");
    big.title = "Old VM images";
    big.removable = false;
    junk.reviewItems = {big};
    junk.searchedByConvention = true;
    return junk;
}

class DevJunkScreenTest : public testing::ScreenTest {
protected:
    void showResults(DevJunkScanner::Results junk)
    {
        model->junk().setResults(std::move(junk));
        model->junk().setState(model::ScanState::done());
        settle();
    }
};

TEST_F(DevJunkScreenTest, FollowsTheMeasurementStates)
{
    load("DevJunkScreen");
    EXPECT_TRUE(showsText("Clear what your tools rebuild"));
    EXPECT_TRUE(showsText("Finds Gradle, npm, Yarn, Cargo, Go and pip caches, Android emulators and forgotten "
                          "node_modules, and says what each one costs to remove."));
    ASSERT_NE(button("Scan for Junk"), nullptr);

    model->junk().setState(model::ScanState::scanning());
    model->junk().setStatus("/home/u/.npm");
    settle();
    EXPECT_TRUE(showsText("Measuring developer caches"));
    EXPECT_FALSE(showsText("Clear what your tools rebuild"));
    EXPECT_NE(button("Stop"), nullptr);

    model->junk().setState(model::ScanState::failed("The home folder could not be read."));
    settle();
    EXPECT_TRUE(showsText("Scan failed"));
    EXPECT_TRUE(showsText("The home folder could not be read."));

    showResults(busyHome());
    EXPECT_FALSE(showsText("Scan failed"));
    for (const char* title : {"Safe", "Rebuilds", "Review", "node_modules", "Other app caches", "Worth a look"})
        EXPECT_TRUE(showsText(title)) << title;
    EXPECT_TRUE(showsText("Gradle caches"));
    EXPECT_TRUE(showsText("1.2 GB"));
    EXPECT_TRUE(showsText("shop"));
    EXPECT_FALSE(showsText("Nothing found"));
}

TEST_F(DevJunkScreenTest, NothingFoundSaysWhetherTheDeepPassRan)
{
    load("DevJunkScreen");
    DevJunkScanner::Results empty;
    empty.searchedByConvention = true;
    showResults(empty);
    EXPECT_TRUE(showsText("Nothing found"));
    EXPECT_TRUE(showsText("No known cache exists on this computer, and nothing turned up where caches usually live."));
    EXPECT_TRUE(showsText("of 0 B you can tick"));
    empty.searchedByConvention = false;
    showResults(empty);
    EXPECT_TRUE(showsText(
        "None of the known caches exist on this computer. Rescan to search the standard cache locations too."));
}

TEST_F(DevJunkScreenTest, AgeColourTurnsAccentAtNinetyDays)
{
    load("DevJunkScreen");
    showResults(busyHome());
    auto* theme = kit::Theme::instance();
    QQuickItem* at89 = textItem("unchanged for 2 months");
    QQuickItem* at90 = textItem("unchanged for 3 months");
    ASSERT_NE(at89, nullptr);
    ASSERT_NE(at90, nullptr);
    EXPECT_EQ(at89->property("color").value<QColor>(), theme->textTertiary());
    EXPECT_EQ(at90->property("color").value<QColor>(), theme->accent());
}

TEST_F(DevJunkScreenTest, TicksFollowTheModelAndTheBarNamesLicences)
{
    load("DevJunkScreen", {1160, 1300});
    showResults(busyHome());
    model->junk().setSelected({});
    model->junk().setSelectedNodeModules({});
    settle();
    EXPECT_EQ(named("junkSelectionBar"), nullptr); // nothing ticked: no bar

    QQuickItem* npm = checkBox("Select npm cache, Rebuilds, 800 MB");
    ASSERT_NE(npm, nullptr);
    click(npm);
    EXPECT_EQ(model->junk().selected(), (std::set<std::string>{"npm"}));
    EXPECT_TRUE(npm->property("checked").toBool());
    EXPECT_TRUE(showsText("2 licence-like files inside"));

    click(checkBox("Select Some App, Rebuilds, 70 MB"));
    EXPECT_TRUE(showsText("3 licence-like files inside"));
    EXPECT_TRUE(showsText("2 items"));
    EXPECT_TRUE(showsText("870 MB"));

    // A folder adds to the count but never to the note.
    click(checkBox("Select node_modules in blog, 90 MB"));
    EXPECT_EQ(model->junk().selectedNodeModules().size(), 1u);
    EXPECT_TRUE(showsText("3 items"));
    EXPECT_TRUE(showsText("3 licence-like files inside"));

    // The finding behind a link cannot be ticked and says why.
    EXPECT_EQ(checkBox("Select Linked Cache, Rebuilds, 60 MB"), nullptr);
    EXPECT_TRUE(showsText(DevJunkScanner::kLinkOnRouteReason));
    model->junk().setSelected({"linked"});
    settle();
    EXPECT_TRUE(showsText("1 item")); // the folder alone

    click(button("Deselect"));
    EXPECT_TRUE(model->junk().selected().empty());
    EXPECT_TRUE(model->junk().selectedNodeModules().empty());
    EXPECT_TRUE(showsText("0 B"));
}

TEST_F(DevJunkScreenTest, LegendFiltersTheCards)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true); // the filter's ease is tested on its own
    load("DevJunkScreen");
    showResults(busyHome());
    click(named("legendChip2"));
    EXPECT_TRUE(showsText("Docker Desktop data"));
    EXPECT_TRUE(showsText("Worth a look"));
    EXPECT_FALSE(showsText("Gradle caches"));
    EXPECT_FALSE(showsText("node_modules"));
    EXPECT_FALSE(showsText("Other app caches"));
    click(named("legendChip0"));
    EXPECT_TRUE(showsText("Gradle caches"));
    EXPECT_TRUE(showsText("node_modules"));
    EXPECT_TRUE(showsText("blog")); // every folder, idle or not
    EXPECT_FALSE(showsText("Other app caches"));
    click(named("legendChip0"));
    EXPECT_TRUE(showsText("Other app caches"));
}

// A tier with nothing in it shows 0 B in the faint colour; filtering to it
// leaves the legend and nothing else.
TEST_F(DevJunkScreenTest, EmptyTierChipIsFaintAndItsFilterShowsNothing)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true); // the filter's ease is tested on its own
    load("DevJunkScreen");
    DevJunkScanner::Results junk;
    junk.findings = {finding("gradle", JunkTier::safe, 1'000'000)};
    showResults(junk);
    auto* theme = kit::Theme::instance();
    std::vector<QQuickItem*> bytes = showing([](QQuickItem* i) { return i->objectName() == "legendBytes"; });
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0]->property("text").toString(), "1.0 MB");
    EXPECT_EQ(bytes[0]->property("color").value<QColor>(), theme->textPrimary());
    EXPECT_EQ(bytes[2]->property("text").toString(), "0 B");
    EXPECT_EQ(bytes[2]->property("color").value<QColor>(), theme->textTertiary());
    click(named("legendChip2"));
    EXPECT_FALSE(showsText("gradle"));
    EXPECT_FALSE(showsText("Nothing found"));
    EXPECT_TRUE(showsText("Holds state \u00b7 read before ticking"));
}

TEST_F(DevJunkScreenTest, ReceiptShowsWhenTheOutcomeSaysAnything)
{
    load("DevJunkScreen");
    showResults(busyHome());
    model->removals().setLastOutcome(Trash::Outcome{});
    settle();
    EXPECT_EQ(named("removalReceipt"), nullptr);

    Trash::Outcome listingFailed;
    listingFailed.enumerationError = "The Trash could not be listed.";
    model->removals().setLastOutcome(listingFailed);
    settle();
    EXPECT_NE(named("removalReceipt"), nullptr);

    Trash::Outcome moved;
    moved.moved = {"/home/u/.npm/_cacache"};
    moved.subject = "1 item";
    moved.reclaimed = 800'000'000;
    model->removals().setLastOutcome(moved);
    settle();
    ASSERT_NE(named("removalReceipt"), nullptr);
    click(showing([](QQuickItem* i) { return i->property("help").toString() == "Dismiss"; }).front());
    EXPECT_FALSE(model->removals().lastOutcome().has_value());
    EXPECT_EQ(named("removalReceipt"), nullptr);
}

// Rows that leave after a removal are gone without a word: no row reads a
// record the model no longer holds, and the rows that stay keep their ticks.
TEST_F(DevJunkScreenTest, RowsLeaveCleanlyWhenTheirItemsMove)
{
    load("DevJunkScreen", {1160, 1300});
    showResults(busyHome());
    model->junk().setSelected({"npm", "gradle"});
    model->junk().setSelectedNodeModules({"/home/u/Projects/shop/node_modules"});
    settle();
    ASSERT_NE(checkBox("Select npm cache, Rebuilds, 800 MB"), nullptr);

    auto pruned = busyHome();
    std::erase_if(pruned.findings, [](const JunkFinding& f) { return f.id == "npm"; });
    std::erase_if(pruned.nodeModules, [](const NodeModulesFinding& n) { return n.projectName == "shop"; });
    pruned.reviewItems.clear();
    model->junk().setResults(std::move(pruned));
    model->junk().setSelected({"gradle"});
    model->junk().setSelectedNodeModules({});
    settle();

    EXPECT_EQ(checkBox("Select npm cache, Rebuilds, 800 MB"), nullptr);
    EXPECT_EQ(checkBox("Select node_modules in shop, 400 MB"), nullptr);
    QQuickItem* gradle = checkBox("Select Gradle caches, Safe, 1.2 GB");
    ASSERT_NE(gradle, nullptr);
    EXPECT_TRUE(gradle->property("checked").toBool());
    EXPECT_FALSE(showsText("Old VM images"));
}

// A refused request says nothing moved and why; a run that moved some and
// not others lists each under its own heading, the moved names never under
// the heading of what stayed.
TEST_F(DevJunkScreenTest, ReceiptSaysWhatMovedAndWhatStayedUnderTheirOwnHeadings)
{
    load("DevJunkScreen", {1160, 1300});
    showResults(busyHome());
    Trash::Outcome refused;
    refused.subject = "npm cache";
    refused.failed = {{"/home/u/.cache/npm", "npm is running. Quit it first \u2014 moving its cache now would corrupt "
                                             "whatever it writes on the way out."}};
    model->removals().setLastOutcome(refused);
    settle();
    ASSERT_NE(named("removalReceipt"), nullptr);
    EXPECT_TRUE(showsText("Nothing was moved: npm is running.")) << texts().join('|').toStdString();
    EXPECT_TRUE(texts().filter("Moved to").isEmpty()) << texts().join('|').toStdString();
    EXPECT_TRUE(showsText("1 item could not be moved:"));
    EXPECT_EQ(named("receiptMoved"), nullptr);

    Trash::Outcome some;
    some.subject = "2 items";
    some.moved = {"/home/u/.cache/gradle"};
    some.reclaimed = 1'200'000'000;
    some.failed = {{"/home/u/.cache/npm", "This is no longer there. Nothing was moved."}};
    model->removals().setLastOutcome(some);
    settle();
    EXPECT_TRUE(showsText("Moved to Trash: 1 of 2 items \u00b7 1.2 GB")) << texts().join('|').toStdString();
    auto top = [this](const QString& text) {
        QQuickItem* item = textItem(text);
        return item ? item->mapToScene({0, 0}).y() : -1.0;
    };
    const double movedHeading = top("Moved to the Trash:");
    const double movedLine = top("Gradle caches \u00b7 /home/u/.cache/gradle");
    const double failedHeading = top("1 item could not be moved:");
    const double failedLine = top("npm \u2014 This is no longer there. Nothing was moved.");
    ASSERT_GE(movedHeading, 0) << texts().join('|').toStdString();
    ASSERT_GE(movedLine, 0) << texts().join('|').toStdString();
    ASSERT_GE(failedHeading, 0);
    ASSERT_GE(failedLine, 0);
    EXPECT_LT(movedHeading, movedLine);
    EXPECT_LT(movedLine, failedHeading);
    EXPECT_LT(failedHeading, failedLine);
}

// A safe cache holding a licence-like file is never ticked for the user:
// it is counted, listed and filtered as one to review, in one place.
TEST_F(DevJunkScreenTest, ALicenceInASafeCacheIsPlacedUnderReviewEverywhere)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true); // the filter's ease is tested on its own
    load("DevJunkScreen", {1160, 1300});
    DevJunkScanner::Results junk;
    auto keys = finding("keys", JunkTier::safe, 5'000'000, "Android / JVM");
    keys.title = "Build cache with key";
    keys.licences = {"app.license"};
    junk.findings = {finding("plain", JunkTier::safe, 1'000'000), keys};
    showResults(junk);
    std::vector<QQuickItem*> bytes = showing([](QQuickItem* i) { return i->objectName() == "legendBytes"; });
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0]->property("text").toString(), "1.0 MB");
    EXPECT_EQ(bytes[2]->property("text").toString(), "5.0 MB");
    EXPECT_NE(checkBox("Select Build cache with key, Review, 5.0 MB"), nullptr);

    click(named("legendChip2"));
    EXPECT_TRUE(showsText("Build cache with key"));
    EXPECT_FALSE(showsText("plain"));
    click(named("legendChip0"));
    EXPECT_FALSE(showsText("Build cache with key"));
    EXPECT_TRUE(showsText("plain"));
}

// A store whose files a project's node_modules links to: both rows say the
// move frees nothing, and ticking them adds nothing to what is selected. A
// node_modules folder of another user has no box and says why.
TEST_F(DevJunkScreenTest, SharedFilesAndHeldFoldersSayWhyOnTheRow)
{
    load("DevJunkScreen", {1160, 1300});
    DevJunkScanner::Results junk;
    auto store = finding("pnpm-store", JunkTier::caution, 400'000'000, "Node.js");
    store.title = "pnpm store";
    store.linkedOutside = 400'000'000;
    junk.findings = {store};
    auto shop = folder("shop", 400'000'000, 200, 150);
    shop.linkedOutside = 400'000'000;
    auto theirs = folder("theirs", 90'000'000, 200, 150);
    theirs.removable = false;
    theirs.notRemovableReason = "This belongs to another user (bob), so it is not offered for removal.";
    junk.nodeModules = {shop, theirs};
    showResults(junk);
    model->junk().setSelected({"pnpm-store"});
    model->junk().setSelectedNodeModules({shop.path, theirs.path});
    settle();

    EXPECT_EQ(showing([](QQuickItem* i) {
                  return i->objectName() == "sharedNote"
                         && i->property("text").toString()
                                == "shares its files with another folder, so moving it frees nothing";
              }).size(),
              2u);
    EXPECT_TRUE(showsText("of 0 B you can tick"));
    EXPECT_EQ(model->junk().selectedBytes(), 0);
    EXPECT_TRUE(showsText("2 items")); // the store and shop; never the held folder
    EXPECT_NE(checkBox("Select node_modules in shop, 400 MB"), nullptr);
    EXPECT_EQ(checkBox("Select node_modules in theirs, 90 MB"), nullptr);
    EXPECT_TRUE(showsText("This belongs to another user (bob), so it is not offered for removal."));
    shot("dev-junk-shared-files");
}

// The tier chips keep their texts inside their own bounds at the page
// widths of the default and the smallest window (sidebar at its usual and
// its widest), and far narrower as a larger desktop font would make them,
// in both looks, with the longest figures and a chip's filter symbol
// shown: the figure is always whole, subtitles and titles give way first,
// chips too narrow for a row move to the next one, and none runs into
// another or past the page.
TEST_F(DevJunkScreenTest, TierChipsHoldTheirTextsAtNarrowWidths)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    load("DevJunkScreen", {707, 620});
    DevJunkScanner::Results junk;
    junk.findings = {finding("gradle", JunkTier::safe, 999'999'999), finding("pip", JunkTier::caution, 999'999),
                     finding("models", JunkTier::review, 999'999'999'999'999)};
    showResults(junk);
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(QPointF(), item->size())); };
    auto& appearance = kit::Theme::instance()->appearance();
    const std::pair<kit::Look, const char*> looks[] = {{kit::Look::light, "light"}, {kit::Look::dark, "dark"}};
    for (auto [look, lookName] : looks) {
        appearance.forceLook(look);
        if (look == kit::Look::dark)
            click(named("legendChip1")); // filtered: its symbol follows the title
        for (int width : {927, 707, 640, 360, 240}) {
            SCOPED_TRACE(std::string(lookName) + " " + std::to_string(width));
            window->resize(width, 620);
            screen->setWidth(width);
            settle();
            std::vector<QRectF> chips;
            for (const char* name : {"legendChip0", "legendChip1", "legendChip2"}) {
                QQuickItem* chip = named(name);
                ASSERT_NE(chip, nullptr) << name;
                const QRectF bounds = box(chip);
                EXPECT_TRUE(QRectF(0, 0, width, 620).contains(bounds)) << name << " lies inside the page";
                for (const QRectF& other : chips)
                    EXPECT_FALSE(bounds.intersects(other)) << name << " overlaps the chip before it";
                chips.push_back(bounds);
                for (QQuickItem* part : chip->findChildren<QQuickItem*>()) {
                    if (!part->isVisible() || part->width() <= 0 || part->height() <= 0)
                        continue;
                    EXPECT_TRUE(bounds.contains(box(part)))
                        << name << ": " << part->property("text").toString().toStdString() << " ("
                        << part->metaObject()->className() << ") reaches past the chip";
                    if (part->objectName() == QLatin1String("legendBytes")) {
                        EXPECT_GE(part->width(), part->implicitWidth()) << "the figure is whole";
                    }
                }
            }
            if (width == 240)
                shot(QString("dev-junk-chips-narrow-%1").arg(lookName));
        }
        window->resize(707, 620);
        screen->setWidth(707);
        shot(QString("dev-junk-chips-940-%1").arg(lookName));
    }
    appearance.forceLook(kit::Look::light);
}

TEST_F(DevJunkScreenTest, ScreenshotsLightAndDark)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    load("DevJunkScreen", {1160, 900});
    showResults(busyHome());
    model->junk().setSelected({"npm", "disc"});
    settle(); // with reduced motion the selection bar is in place at once
    for (auto look : {kit::Look::light, kit::Look::dark}) {
        kit::Theme::instance()->appearance().forceLook(look);
        SCOPED_TRACE(look == kit::Look::dark ? "dark" : "light");
        expectPictureShows(shot(look == kit::Look::dark ? "dev-junk-dark" : "dev-junk-light"), "junkSelectionBar");
    }
}

} // namespace
} // namespace corvalinth::screens::cleanup::junk
