// The removal flows as the screens call them: through the model, with its
// lists, ticks and receipt, on real files, a real Trash and real programs.
#include "cleanup/apps/app_inventory.h"
#include "model/removal/app_removal.h"
#include "storage/trash/trash.h"
#include "tests/model/model_test_support.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

// Adds a shorthand that uses one string as both id and title and puts the finding under the test's
// home. The folder is really written and measured, so a request that gets through has something to
// move.
class ModelFlowsTest : public RemovalTest {
protected:
    JunkFinding cache(const std::string& id, const fs::path& folder, std::vector<std::string> owners)
    {
        return measuredCache(id, id, folder, home(), std::move(owners));
    }
};

TEST_F(ModelFlowsTest, JunkIsRefusedWhileAnOwnerRunsAndMovesOnceItStopped)
{
    DevJunkScanner::Results junk;
    // The first finding names an owner and the second has none, so a running program can hold back
    // the first alone.
    junk.findings = {cache("discord", cacheHome() / "discord", {"com.hnc.Discord"}),
                     cache("pip-cache", cacheHome() / "pip", {})};
    model->junk().setResults(junk);
    model->junk().setSelected({"discord", "pip-cache"});
    // Only the stand-in started below counts: a chat program of this
    // machine's own user running meanwhile changes nothing.
    model->setRunningApplicationsForTesting(runningFrom(home() / "bin"));
    // Read before the refusal so that one figure serves two checks: unchanged after the refusal,
    // one higher after the move.
    const auto generation = model->removals().generation();
    {
        // Lives until the end of this block. Its destructor kills and reaps the copy, so the
        // second attempt below finds no owner running.
        RunningProgram discord(home() / "bin", "discord");
        ASSERT_TRUE(discord.isRunning());
        model->trashSelectedJunk();
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(model->removals().lastOutcome());
        EXPECT_EQ(model->removals().lastOutcome()->subject, "discord");
        ASSERT_EQ(model->removals().lastOutcome()->failed.size(), 1u);
        // The text is compared word for word, so a change to the wording of the refusal has to be
        // made here too.
        EXPECT_EQ(model->removals().lastOutcome()->failed[0].reason,
                  "discord is running. Quit it first \u2014 moving its cache now would corrupt whatever it "
                  "writes on the way out.");
        EXPECT_EQ(model->removals().generation(), generation);
        // The findings and ticks outlive a refusal. The second attempt relies on this: it repeats
        // the request without setting them again.
        EXPECT_EQ(model->junk().results().findings.size(), 2u);
        EXPECT_EQ(model->junk().selected().size(), 2u);
        // pip-cache has no owner and was ticked as well, yet it stays. One refused item holds back
        // the whole request, not just its own folder.
        EXPECT_TRUE(fs::exists(cacheHome() / "pip/blob"));
    }
    model->trashSelectedJunk();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "2 items");
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 2u);
    EXPECT_EQ(model->removals().generation(), generation + 1);
    EXPECT_TRUE(model->junk().results().findings.empty());
    EXPECT_TRUE(model->junk().selected().empty());
    // Counted over both attempts: the move played one sound and the refusal none.
    EXPECT_EQ(soundsPlayed, 1);
}

TEST_F(ModelFlowsTest, ASecondRemovalWhileOneRunsChangesNothing)
{
    // A duplicate removal of many copies is on its way…
    std::vector<DuplicateGroup> groups(1);
    // c0 is the keeper and is not ticked, so 400 files give 399 ticks. The receipt and the Trash
    // are checked against that number below.
    std::set<std::string> ticked;
    for (int i = 0; i < 400; ++i) {
        const fs::path p = home() / "dups" / ("c" + std::to_string(i));
        writeFile(p, 100, 5);
        DuplicateFile f;
        f.path = plainPath(p);
        // Read after the file is written, because the stamp describes the file as it is on disk.
        f.stamp = FileStamp::read(f.path);
        f.isKeeper = i == 0;
        if (i > 0)
            ticked.insert(f.path);
        groups[0].files.push_back(f);
    }
    model->duplicates().setGroups(groups);
    model->duplicates().setSelected(ticked);
    model->trashSelectedDuplicates();
    // The requests below prove something only if the first removal is still on its way, so this
    // has to hold before they are made.
    ASSERT_TRUE(model->isRemoving());

    // …so every other request, and emptying the Trash, is ignored.
    DevJunkScanner::Results junk;
    junk.findings = {cache("pip-cache", cacheHome() / "pip", {})};
    model->junk().setResults(junk);
    model->junk().setSelected({"pip-cache"});
    // This leftover is a real folder with its identity read, and it is ticked. What keeps it in
    // place is the removal already under way, not a gap in its data.
    std::vector<Leftover> leftovers(1);
    writeFile(configHome() / "org.gone.App/x", 100, 1);
    leftovers[0].path = plainPath(configHome() / "org.gone.App");
    leftovers[0].bundleID = "org.gone.App";
    leftovers[0].identity = FileIdentity::of(leftovers[0].path);
    model->apps().setLeftovers(leftovers);
    model->apps().setSelectedLeftovers({leftovers[0].path});
    model->trashSelectedJunk();
    model->trashSelectedLeftovers();
    model->emptyTrash();
    // The model's call returns nothing to check here, so the disk state shows whether the emptying
    // began.
    EXPECT_FALSE(model->disk().isEmptyingTrash());

    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "399 duplicates");
    // A fresh model starts at 0, so 1 means that one removal went through and the ignored requests
    // were not queued up behind it.
    EXPECT_EQ(model->removals().generation(), 1u);
    EXPECT_TRUE(fs::exists(cacheHome() / "pip/blob"));
    EXPECT_TRUE(fs::exists(configHome() / "org.gone.App/x"));
    // All 399 copies are still listed: the ignored emptying did not run later either, and neither
    // the cache nor the leftover joined them.
    EXPECT_EQ(trashList().size(), 399u);
}

TEST_F(ModelFlowsTest, UninstallDropsTheAppItsIconAndItsTicksOnlyWhenItsProgramMoved)
{
    const fs::path program = home() / "bin/editor"; // one compiled program
    writeText(program, elfContent(40'000));
    fs::permissions(program, fs::perms::owner_all);
    writeText(dataHome() / "applications/editor.desktop",
              desktopEntryText("Editor", program.string(), "Icon=editor\n"));
    writeFile(cacheHome() / "editor/c", 9000, 2);
    writeFile(configHome() / "editor/settings", 3000, 3);
    model->scanApps();
    ASSERT_TRUE(waitUntilIdle());
    // The scan is not a removal, so waiting for the runner to be idle does not cover it. The list
    // may be read once its state says done.
    ASSERT_TRUE(waitUntil([&] { return model->apps().state().isDone(); }));
    const InstalledApp* found = model->apps().findApp("editor.desktop");
    ASSERT_TRUE(found);
    // A copy, because the pointer belongs to the model and the uninstall below drops that entry,
    // while the fields are still needed afterwards.
    InstalledApp editor = *found;
    ASSERT_EQ(editor.bundlePath, plainPath(program));
    ASSERT_EQ(model->apps().icons().count("editor.desktop"), 1u);
    // These two folders, cache and settings, plus the program and its desktop entry make the four
    // moved items expected below.
    ASSERT_EQ(editor.removableSupportItems().size(), 2u);

    // Package-managed: refused, nothing moves, the app stays.
    InstalledApp packaged = editor;
    // The flag is set on a copy handed to uninstall. The model's own entry stays as scanned, so
    // the later uninstall by id is not refused.
    packaged.isSystemApp = true;
    model->uninstall(packaged);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->failed.at(0).reason, kSystemAppNotMoved);
    EXPECT_TRUE(fs::exists(program));
    EXPECT_TRUE(model->apps().findApp(editor.desktopID));

    // Ticked data of the app, and a tick nothing moves.
    model->preselectSafeSupportItems(editor.desktopID);
    model->apps().toggleSupportItem(plainPath(configHome() / "editor"));
    model->apps().toggleSupportItem("/elsewhere/kept");
    // One preselected folder, the settings toggled on and the foreign path make 3. Had the
    // preselection ticked the settings too, the toggle would have cleared them and left 2.
    ASSERT_EQ(model->apps().selectedSupportItems().size(), 3u);

    std::vector<std::optional<std::string>> removing;
    std::vector<std::pair<int, int>> progress;
    QObject::connect(&model->removals(), &RemovalsState::removingDesktopIDChanged,
                     [&] { removing.push_back(model->removals().removingDesktopID()); });
    QObject::connect(&model->removals(), &RemovalsState::progressChanged, [&] {
        // The signal also fires when progress is cleared, and then there is no pair to record.
        if (model->removals().progress())
            progress.emplace_back(model->removals().progress()->done, model->removals().progress()->total);
    });
    model->uninstall(editor.desktopID);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "Editor");
    ASSERT_EQ(model->removals().lastOutcome()->moved.size(), 4u); // program, entry, cache, settings
    // The program comes first in the receipt, ahead of its entry and its data.
    EXPECT_EQ(model->removals().lastOutcome()->moved.front(), editor.bundlePath);
    EXPECT_FALSE(fs::exists(cacheHome() / "editor"));
    EXPECT_FALSE(model->apps().findApp(editor.desktopID));
    EXPECT_FALSE(model->apps().icons().count(editor.desktopID));
    // The ticks of moved paths go, and a tick on a path that did not move stays.
    EXPECT_EQ(model->apps().selectedSupportItems(), (std::set<std::string>{"/elsewhere/kept"}));
    // Two changes in all: the id is set when the run starts and cleared when it ends.
    EXPECT_EQ(removing, (std::vector<std::optional<std::string>>{editor.desktopID, std::nullopt}));
    // The banner counts every item, up to the last.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(4, 4));
    // Neighbouring reports may carry the same count, but the count must not go back.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1].first, progress[i].first);
}

TEST_F(ModelFlowsTest, SupportDataTicksArePreselectedPerTheSettingAndPrunedAfterTheMove)
{
    // Built by hand instead of scanned, so that the test decides the tier and size of each item.
    InstalledApp app;
    app.name = "Viewer";
    app.desktopID = "viewer-model-flow.desktop";
    app.bundleID = "viewer-model-flow";
    app.bundlePath = plainPath(home() / "bin/viewer-model-flow");
    for (const char* folder : {"a", "b"}) {
        SupportItem item;
        item.path = plainPath(cacheHome() / "viewer" / folder);
        writeFile(item.path + "/x", 2000, 1);
        item.identity = FileIdentity::of(item.path);
        // A chosen figure, not a measured one. It makes the sums below exact: 4096 for the safe
        // item, 8192 for both.
        item.size = 4096;
        item.tier = std::string(folder) == "a" ? JunkTier::safe : JunkTier::review;
        app.supportItems.push_back(item);
    }
    model->apps().setInstalled({app});
    EXPECT_EQ(model->apps().safeSupportBytes(), 4096);
    model->preselectSafeSupportItems(app.desktopID);
    EXPECT_EQ(model->apps().selectedSupportItems(), (std::set<std::string>{app.supportItems[0].path}));
    EXPECT_TRUE(model->apps().selectionIsAllSafe(app));
    model->apps().toggleSupportItem(app.supportItems[1].path);
    // One ticked item of the review tier is enough to make the answer false.
    EXPECT_FALSE(model->apps().selectionIsAllSafe(app));
    EXPECT_EQ(model->apps().selectedSupportBytes(app), 8192);

    model->clearSupportData(app);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "Viewer data");
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 2u);
    // The entry itself stays in the list and loses just the items that moved.
    EXPECT_TRUE(model->apps().installed().at(0).supportItems.empty());
    EXPECT_TRUE(model->apps().selectedSupportItems().empty());
}

TEST_F(ModelFlowsTest, NothingTickedDoesNothingAtAll)
{
    DevJunkScanner::Results junk;
    junk.findings = {cache("pip-cache", cacheHome() / "pip", {})};
    // The folder exists and its finding is ticked, so this flag alone keeps it from moving.
    junk.findings[0].removable = false;
    model->junk().setResults(junk);
    model->junk().setSelected({"pip-cache"}); // ticked, but it can never move
    std::vector<Leftover> leftovers(1);
    // These lists hold an entry but no ticks are set, so the requests have nothing to act on.
    leftovers[0].path = "/nowhere";
    model->apps().setLeftovers(leftovers);
    model->apps().setUnclaimed(leftovers);
    InstalledApp app;
    app.bundlePath = "/nowhere/app";

    // Counts changes instead of reading the state at the end, so even a short busy spell would
    // show.
    int busy = 0;
    QObject::connect(model.get(), &AppModel::isRemovingChanged, [&] { ++busy; });
    // A marker. A run would clear it and a refusal would replace it, so finding it again shows
    // that neither took place.
    model->removals().setLastOutcome(Trash::Outcome{{}, {}, "older", 0, false, std::nullopt});
    model->trashSelectedDuplicates();
    model->trashSelectedJunk();
    model->trashSelectedLeftovers();
    model->trashSelectedUnclaimed();
    model->clearSupportData(app);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(model->removals().lastOutcome()->subject, "older");
    EXPECT_TRUE(fs::exists(cacheHome() / "pip/blob"));
}

} // namespace
