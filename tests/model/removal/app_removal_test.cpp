#include "cleanup/apps/app_inventory.h"
#include "model/removal/app_removal.h"
#include "storage/trash/trash.h"
#include "tests/model/removal/removal_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace corvalinth;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

class AppRemovalTest : public RemovalTest {
protected:
    // A user-local application "Tool": its program in ~/bin, its entry in the
    // user's applications folder, a cache and a configuration folder.
    InstalledApp installTool()
    {
        const fs::path program = home() / "bin/tool";
        writeFile(program, 50'000, 1);
        fs::permissions(program, fs::perms::owner_all);
        writeText(applications() / "tool.desktop", desktopEntryText("Tool", program.string()));
        writeFile(cacheHome() / "tool/cache.bin", 20'000, 2);
        writeFile(configHome() / "tool/settings.ini", 3000, 3);
        auto inventory = AppInventory::makeDefault()->run({});
        for (const auto& app : inventory.apps)
            if (app.bundleID == "tool")
                return app;
        ADD_FAILURE() << "the inventory did not list the tool";
        return {};
    }
    fs::path applications() const { return dataHome() / "applications"; }

    // A measured leftover or unclaimed folder.
    Leftover leftover(const fs::path& folder, const std::string& bundleID, const std::string& category = "Caches")
    {
        writeFile(folder / "data", 8000, 6);
        Leftover l;
        l.path = plainPath(folder);
        l.bundleID = bundleID;
        l.category = category;
        auto m = Trash::measureItem(l.path, true, {}, {});
        l.size = m.bytes;
        l.identity = m.identity;
        return l;
    }
};

TEST_F(AppRemovalTest, UninstallMovesTheProgramFirstThenItsEntryAndSupportData)
{
    InstalledApp tool = installTool();
    ASSERT_FALSE(tool.isSystemApp);
    ASSERT_EQ(tool.bundlePath, plainPath(home() / "bin/tool"));
    const auto support = tool.removableSupportItems();
    ASSERT_EQ(support.size(), 2u);

    std::vector<InstalledApp> apps = {tool};
    std::vector<std::optional<std::string>> removingDuring;
    QObject::connect(model.get(), &AppModel::removalProgressChanged,
                     [&] { removingDuring.push_back(model->removingAppID()); });
    const std::string folder = plainPath(applications());
    submitAndWait([tool, this, folder] { return prepareUninstall(tool, plainPath(home()), folder, systemRunningApps()); },
                  [&](const MovedPaths& moved) { pruneUninstalled(apps, tool.bundlePath, moved); });

    const auto& receipt = *model->lastOutcome();
    EXPECT_EQ(receipt.subject, "Tool");
    std::vector<std::string> expected = {tool.bundlePath, plainPath(applications() / "tool.desktop")};
    for (const auto& item : support)
        expected.push_back(item.path);
    EXPECT_EQ(receipt.moved, expected);
    EXPECT_TRUE(receipt.failed.empty());
    EXPECT_TRUE(apps.empty());
    ASSERT_FALSE(removingDuring.empty());
    EXPECT_EQ(removingDuring.front(), tool.bundlePath);
    EXPECT_FALSE(model->removingAppID());
    const auto listed = trashList();
    for (const auto& path : expected)
        EXPECT_TRUE(listed.count(path)) << path;
}

TEST_F(AppRemovalTest, UninstallIsRefusedUpFrontAndNothingMoves)
{
    InstalledApp tool = installTool();
    InstalledApp packaged = tool;
    packaged.isSystemApp = true;
    packaged.source = "package";
    InstalledApp self = tool;
    self.isSelf = true;
    // Its own name, so no other test's running program can be taken for it.
    InstalledApp busy = tool;
    busy.bundleID = "tool-refusal-case";
    busy.bundlePath = plainPath(home() / "bin/tool-refusal-case");

    struct Case {
        const char* name;
        InstalledApp app;
        bool runIt;
        std::string reason;
    };
    const Case cases[] = {
        {"package-managed", packaged, false, kSystemAppNotMoved},
        {"itself", self, false, kCannotUninstallItself},
        {"running", busy, true, runningAppReason(busy, true)},
    };
    for (const Case& c : cases) {
        // A running copy of the program itself (its executable is the app's path).
        std::unique_ptr<RunningProgram> running;
        if (c.runIt) {
            running = std::make_unique<RunningProgram>(home() / "bin", c.app.bundleID);
            ASSERT_TRUE(running->isRunning());
        }
        RemovalDecision d = prepareUninstall(c.app, plainPath(home()), plainPath(applications()), systemRunningApps());
        ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal) << c.name;
        ASSERT_EQ(d.refusal.failed.size(), 1u) << c.name;
        EXPECT_EQ(d.refusal.failed[0].path, c.app.bundlePath) << c.name;
        EXPECT_EQ(d.refusal.failed[0].reason, c.reason) << c.name;
        EXPECT_EQ(d.refusal.subject, "Tool") << c.name;
    }
    EXPECT_TRUE(fs::exists(home() / "bin/tool"));
    EXPECT_TRUE(fs::exists(cacheHome() / "tool/cache.bin"));
    // Clearing this program's own data does nothing at all.
    EXPECT_EQ(prepareSupportDataRemoval(self, {plainPath(cacheHome() / "tool")}, plainPath(home()), systemRunningApps()).kind,
              RemovalDecision::Kind::nothing);
}

TEST_F(AppRemovalTest, ABundleThatDoesNotMoveLeavesEverySupportItem)
{
    InstalledApp tool = installTool();
    tool.bundleIdentity.reset(); // never recorded
    RemovalDecision d = prepareUninstall(tool, plainPath(home()), plainPath(applications()), systemRunningApps());
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    std::vector<int> done;
    Trash::Outcome o = d.run.work([&](int n, int total, const std::string&) {
        done.push_back(n);
        EXPECT_EQ(total, 4);
    });
    EXPECT_TRUE(o.moved.empty());
    ASSERT_EQ(o.failed.size(), 4u);
    EXPECT_EQ(o.failed[0].reason, OwnerCheck::kNoIdentity);
    for (std::size_t i = 1; i < o.failed.size(); ++i)
        EXPECT_EQ(o.failed[i].reason, kBundleNotMoved) << o.failed[i].path;
    EXPECT_EQ(done.back(), 4);
    EXPECT_TRUE(fs::exists(home() / "bin/tool") && fs::exists(configHome() / "tool/settings.ini"));
}

TEST_F(AppRemovalTest, AnAppWithoutSupportDataMovesAloneOneOfOne)
{
    InstalledApp app;
    app.name = "Solo";
    app.bundleID = "solo-uninstall-case";
    app.bundlePath = plainPath(home() / "Apps/Solo.AppImage");
    writeFile(app.bundlePath, 30'000, 1);
    app.bundleIdentity = FileIdentity::of(app.bundlePath);
    app.bundleSize = 32'768;
    RemovalDecision d = prepareUninstall(app, plainPath(home()), plainPath(applications()), systemRunningApps());
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.total, 1);
    EXPECT_EQ(d.run.removingAppID, app.bundlePath);
    std::vector<std::pair<int, int>> progress;
    Trash::Outcome o = d.run.work([&](int done, int total, const std::string&) { progress.emplace_back(done, total); });
    EXPECT_EQ(o.moved, (std::vector<std::string>{app.bundlePath}));
    EXPECT_EQ(o.reclaimed, 32'768);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST_F(AppRemovalTest, ClearingSupportDataMovesOnlyTickedRemovableItems)
{
    InstalledApp tool = installTool();
    ASSERT_GE(tool.supportItems.size(), 2u);
    SupportItem shared = tool.supportItems[0];
    shared.path = plainPath(cacheHome() / "shared-by-two");
    shared.claimants = 2;
    writeFile(shared.path + "/x", 100, 1);
    tool.supportItems.push_back(shared);
    const std::string cache = plainPath(cacheHome() / "tool");
    std::set<std::string> ticked = {cache, shared.path};
    EXPECT_EQ(selectedSupportItems(tool, ticked).size(), 1u);

    std::vector<InstalledApp> apps = {tool};
    submitAndWait([tool, ticked, this] { return prepareSupportDataRemoval(tool, ticked, plainPath(home()), systemRunningApps()); },
                  [&](const MovedPaths& moved) { pruneSupportItems(apps, tool.bundlePath, ticked, moved); });
    const auto& receipt = *model->lastOutcome();
    EXPECT_EQ(receipt.subject, "Tool data");
    EXPECT_EQ(receipt.moved, (std::vector<std::string>{cache}));
    EXPECT_TRUE(fs::exists(shared.path));
    EXPECT_EQ(ticked, (std::set<std::string>{shared.path}));
    EXPECT_EQ(apps[0].supportItems.size(), tool.supportItems.size() - 1);
}

TEST_F(AppRemovalTest, LeftoversOfAnAppInstalledAgainAreNotMoved)
{
    std::vector<Leftover> leftovers = {leftover(configHome() / "org.gone.App", "org.gone.App"),
                                       leftover(cacheHome() / "org.gone.Other", "org.gone.Other"),
                                       leftover(stateHome() / "org.gone.Late", "org.gone.Late"),
                                       leftover(dataHome() / "org.gone.Group", "org.gone.Group", "Group Container")};
    std::set<std::string> ticked;
    for (const auto& l : leftovers)
        ticked.insert(l.path);
    EXPECT_EQ(selectedLeftoverBytes(leftovers, ticked, true), leftovers[0].size + leftovers[1].size + leftovers[2].size);

    // Installed again after it was measured, before the removal starts…
    writeText(applications() / "org.gone.App.desktop", desktopEntryText("Gone", "/bin/true"));
    RemovalDecision d = prepareLeftoverRemoval(leftovers, ticked, plainPath(home()), AppInventory::defaultResolver);
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.subject, "3 leftovers");
    // …and another one while the run is on its way, just before its turn.
    Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
        if (done == 2)
            writeText(applications() / "org.gone.Late.desktop", desktopEntryText("Late", "/bin/true"));
    });
    EXPECT_EQ(o.moved, (std::vector<std::string>{leftovers[1].path}));
    ASSERT_EQ(o.failed.size(), 2u);
    EXPECT_EQ(o.failed[0].reason, "org.gone.App is installed again. Nothing was moved.");
    EXPECT_EQ(o.failed[1].reason, "org.gone.Late is installed again. Nothing was moved.");
    EXPECT_TRUE(fs::exists(configHome() / "org.gone.App") && fs::exists(stateHome() / "org.gone.Late"));
    EXPECT_TRUE(fs::exists(dataHome() / "org.gone.Group")); // never part of the removal

    MovedPaths moved(o.moved.begin(), o.moved.end());
    pruneLeftovers(leftovers, ticked, moved);
    EXPECT_EQ(leftovers.size(), 3u);
    EXPECT_FALSE(ticked.count(plainPath(cacheHome() / "org.gone.Other")));
    EXPECT_TRUE(trashList().count(plainPath(cacheHome() / "org.gone.Other")));
}

TEST_F(AppRemovalTest, UnclaimedFoldersGoThroughTheIdentityCheck)
{
    std::vector<Leftover> unclaimed = {leftover(home() / "OldStuff", "OldStuff"), leftover(home() / "Renders", "Renders")};
    // One is replaced after it was measured.
    fs::remove_all(home() / "Renders");
    writeFile(home() / "Renders/new", 10, 1);
    RemovalDecision one = prepareUnclaimedRemoval(unclaimed, {unclaimed[0].path}, plainPath(home()));
    EXPECT_EQ(one.run.subject, "OldStuff");
    RemovalDecision both = prepareUnclaimedRemoval(unclaimed, {unclaimed[0].path, unclaimed[1].path}, plainPath(home()));
    ASSERT_EQ(both.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(both.run.subject, "2 folders");
    Trash::Outcome o = both.run.work({});
    EXPECT_EQ(o.moved, (std::vector<std::string>{unclaimed[0].path}));
    ASSERT_EQ(o.failed.size(), 1u);
    EXPECT_EQ(o.failed[0].reason, OwnerCheck::kReplaced);
}

} // namespace
