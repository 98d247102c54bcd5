#include "model/settings_store.h"
#include "tests/model/model_test_support.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

class MeasuringJobsTest : public RemovalTest {
protected:
    // Two safe caches (one holding a licence file) and a rebuildable one,
    // all in catalogue locations of the temporary home.
    void makeCaches()
    {
        writeFile(home() / ".android/cache/sdk.bin", 200'000, 1);
        writeFile(cacheHome() / "thumbnails/large/a.png", 100'000, 2);
        writeFile(cacheHome() / "thumbnails/product.lic", 100, 3);
        writeFile(cacheHome() / "pip/http/wheel", 300'000, 4);
    }
    bool waitForJunk()
    {
        return waitUntil([&] { return model->junk().state().isDone(); });
    }
    static std::set<std::string> idsOf(const std::vector<JunkFinding>& findings)
    {
        std::set<std::string> out;
        for (const auto& f : findings)
            out.insert(f.id);
        return out;
    }
};

TEST_F(MeasuringJobsTest, JunkMeasurementTicksSafeCachesWithoutLicencesPerTheSetting)
{
    makeCaches();
    for (bool setting : {true, false}) {
        SettingsStore::setValue(SettingsStore::kPreselectSafeJunk, setting);
        model->measureJunk(false);
        EXPECT_TRUE(model->junk().state().isScanning());
        EXPECT_TRUE(model->isMeasuringAnything());
        ASSERT_TRUE(waitForJunk()) << setting;
        EXPECT_EQ(idsOf(model->junk().results().findings),
                  (std::set<std::string>{"android-cache", "quicklook-thumbnails", "pip-cache"}));
        EXPECT_TRUE(model->junk().measuredOnce());
        EXPECT_EQ(model->junk().status(), "");
        EXPECT_EQ(model->junk().selected(), setting ? std::set<std::string>{"android-cache"} : std::set<std::string>{})
            << setting;
        EXPECT_TRUE(model->junk().canRescan()); // a quick pass
        // What the headline offers as safe is what the Clear action would tick.
        const auto* caches = model->reclaimable().source("caches");
        ASSERT_TRUE(caches && caches->measured);
        std::int64_t androidBytes = 0;
        for (const auto& f : model->junk().results().findings)
            if (f.id == "android-cache")
                androidBytes = f.size;
        EXPECT_EQ(caches->safe, androidBytes);
    }
}

TEST_F(MeasuringJobsTest, ARestartDropsTheEarlierRunAndCancelLeavesResults)
{
    makeCaches();
    model->measureJunk(false);
    ASSERT_TRUE(waitForJunk());
    const auto first = model->junk().results();

    // Two starts in a row: only the second may apply, and the old results
    // stay on screen meanwhile.
    model->measureJunk(true);
    const quint64 firstRestart = model->junk().generation();
    model->measureJunk(false);
    EXPECT_EQ(model->junk().generation(), firstRestart + 1);
    EXPECT_EQ(model->junk().results().findings.size(), first.findings.size());
    EXPECT_TRUE(model->reclaimable().source("caches")->measured); // measured once, now measuring again
    ASSERT_TRUE(waitForJunk());
    EXPECT_FALSE(model->junk().scanIsDeep());
    EXPECT_FALSE(model->junk().results().searchedByConvention);

    // Cancel after done: idle, results and ticks kept, and the source no
    // longer counts as measured.
    const auto ticks = model->junk().selected();
    model->cancelJunkScan();
    EXPECT_TRUE(model->junk().state().isIdle());
    EXPECT_EQ(model->junk().selected(), ticks);
    EXPECT_FALSE(model->junk().results().findings.empty());
    EXPECT_FALSE(model->reclaimable().source("caches")->measured);

    // A run cancelled while it measures never applies.
    model->measureJunk(false);
    model->cancelJunkScan();
    spinFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(model->junk().state().isIdle());
    EXPECT_TRUE(model->junk().selected().empty());
    EXPECT_EQ(model->junk().status(), ""); // statuses sent before the cancel never show
}

TEST_F(MeasuringJobsTest, DuplicatesNeedATreeThenCompareItsFiles)
{
    QSignalSpy generation(&model->duplicates(), &DuplicatesState::generationChanged);
    model->findDuplicates();
    EXPECT_EQ(model->duplicates().state(), ScanState::failed(QStringLiteral("Scan a folder first.")));
    EXPECT_EQ(generation.count(), 0);
    EXPECT_FALSE(model->canFindDuplicates());

    // A measured tree of real files: three copies of one photo and one other.
    const std::string root = plainPath(home() / "Pictures");
    TreeBuilder tree(root);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "other.jpg"}) {
        writeFile(home() / "Pictures" / name, 60'000, std::string(name) == "other.jpg" ? 8 : 7);
        tree.file(name, 61'440);
    }
    auto built = tree.finish();
    model->setRoot(NodeRef(built, tree.root()));
    model->settings().setDuplicateMinimumSize(1);
    EXPECT_TRUE(model->canFindDuplicates());
    model->findDuplicates();
    ASSERT_TRUE(waitUntil([&] { return model->duplicates().state().isDone(); }));
    ASSERT_EQ(model->duplicates().groups().size(), 1u);
    ASSERT_EQ(model->duplicates().groups()[0].files.size(), 3u);
    EXPECT_TRUE(model->duplicates().selected().empty()); // nothing ticked in advance
    EXPECT_FALSE(model->canFindDuplicates());

    model->duplicates().selectSafe();
    EXPECT_EQ(model->duplicates().selected().size(), 2u);
    model->trashSelectedDuplicates();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "2 duplicates");
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 2u);
    EXPECT_TRUE(model->duplicates().groups().empty());
    EXPECT_TRUE(model->duplicates().selected().empty());
    EXPECT_EQ(model->duplicates().safeBytes(), 0);

    // A comparison cancelled at once: no group and no progress of it ever shows.
    writeFile(home() / "Pictures/d.jpg", 60'000, 7);
    model->findDuplicates();
    model->cancelDuplicates();
    spinFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(model->duplicates().state().isIdle());
    EXPECT_TRUE(model->duplicates().groups().empty());
    EXPECT_EQ(model->duplicates().progress().phase, "");
    EXPECT_EQ(model->duplicates().progress().hashed, 0);
}

// A result keeps the floor it was compared with: a later change of the
// setting counts from the next comparison only.
TEST_F(MeasuringJobsTest, AResultKeepsTheMinimumItWasComparedWith)
{
    const std::string root = plainPath(home() / "Pictures");
    TreeBuilder tree(root);
    for (const char* name : {"a.jpg", "b.jpg"}) {
        writeFile(home() / "Pictures" / name, 60'000, 7);
        tree.file(name, 61'440);
    }
    auto built = tree.finish();
    model->setRoot(NodeRef(built, tree.root()));
    model->settings().setDuplicateMinimumSize(10'000'000);
    model->findDuplicates();
    EXPECT_EQ(model->duplicates().minimumSize(), 10'000'000);
    ASSERT_TRUE(waitUntil([&] { return model->duplicates().state().isDone(); }));
    EXPECT_TRUE(model->duplicates().groups().empty());

    QSignalSpy minimum(&model->duplicates(), &DuplicatesState::minimumSizeChanged);
    model->settings().setDuplicateMinimumSize(1);
    EXPECT_EQ(model->duplicates().minimumSize(), 10'000'000);
    EXPECT_EQ(minimum.count(), 0);

    model->findDuplicates();
    EXPECT_EQ(model->duplicates().minimumSize(), 1);
    EXPECT_EQ(minimum.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return model->duplicates().state().isDone(); }));
    EXPECT_EQ(model->duplicates().groups().size(), 1u);
}

TEST_F(MeasuringJobsTest, AnAppMeasurementCancelledWhileItRunsNeverApplies)
{
    writeText(dataHome() / "applications/tool.desktop", desktopEntryText("Tool", "/bin/true"));
    writeFile(configHome() / "org.gone.Thing/state", 5000, 1);
    QSignalSpy appsSpy(&model->apps(), &AppsState::installedChanged);
    model->scanApps();
    // Its answer can only reach the model through the event loop, which has
    // not run yet: whatever it holds arrives after the cancel.
    model->cancelAppScan();
    ASSERT_TRUE(waitUntil([] { return backgroundJobsRunning() == 0; }));
    spinFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(model->apps().state().isIdle());
    EXPECT_TRUE(model->apps().installed().empty());
    EXPECT_TRUE(model->apps().leftovers().empty());
    EXPECT_FALSE(model->apps().measuredOnce());
    EXPECT_EQ(model->apps().progress(), AppScanProgress{});
    EXPECT_EQ(appsSpy.count(), 0);
}

TEST_F(MeasuringJobsTest, AppsCancelledAfterTheyFinishedKeepTheirLists)
{
    writeText(dataHome() / "applications/tool.desktop", desktopEntryText("Tool", "/bin/true"));
    writeFile(configHome() / "org.gone.Thing/state", 5000, 1);
    model->scanApps();
    EXPECT_TRUE(model->apps().state().isScanning());
    ASSERT_TRUE(waitUntil([&] { return model->apps().state().isDone(); }));
    EXPECT_TRUE(model->apps().measuredOnce());
    const auto apps = model->apps().installed().size();
    EXPECT_GE(apps, 1u);
    model->cancelAppScan();
    EXPECT_TRUE(model->apps().state().isIdle());
    EXPECT_EQ(model->apps().installed().size(), apps);
    EXPECT_EQ(model->apps().progress(), AppScanProgress{});
}

} // namespace
