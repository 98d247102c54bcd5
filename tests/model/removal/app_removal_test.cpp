#include "cleanup/apps/app_inventory.h"
#include "model/removal/app_removal.h"
#include "model/removal/junk_removal.h"
#include "storage/trash/trash.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/program_files.h"
#include "tests/support/saved_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

// A stand-in for the running programs: nothing runs until `started` is
// set, then the application does (known by its id).
RunningAppsProvider startsWhen(std::shared_ptr<std::atomic<bool>> started, std::string bundleID)
{
    return [started, bundleID] {
        std::vector<OwnerCheck::RunningApp> out;
        if (*started)
            out.push_back({bundleID, std::nullopt});
        return out;
    };
}

RunningAppsProvider alwaysRunning(std::string bundleID)
{
    auto started = std::make_shared<std::atomic<bool>>(true);
    return startsWhen(started, std::move(bundleID));
}

// A "#!/bin/sh" program started the way a terminal starts it (by a path
// relative to the working folder), so it runs as the shell: /proc shows
// dash as its executable and the script only in its command line.
class RunningScript {
public:
    explicit RunningScript(const fs::path& script)
    {
        const std::string folder = script.parent_path().string();
        const std::string relative = "./" + script.filename().string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(127);
            ::execl(relative.c_str(), relative.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 1000 && !started_; ++i) {
            std::error_code ec;
            const std::string exe = fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", ec).filename().string();
            started_ = exe == "dash" || exe == "bash" || exe == "sh" || exe == "busybox";
            if (!started_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~RunningScript()
    {
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool isRunning() const { return started_; }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

const char* const kSleepingScript = "#!/bin/sh\nsleep 60\nexit 0\n";

} // namespace

namespace {

class AppRemovalTest : public RemovalTest {
protected:
    // A user-local application "Tool": its program in ~/bin (one compiled
    // program), its entry in the user's applications folder, a cache and a
    // configuration folder.
    InstalledApp installTool()
    {
        const fs::path program = home() / "bin/tool";
        writeText(program, elfContent(50'000));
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

    // Uninstalls the app as the screen does: the dialog's list, the move and
    // the pruned list must all be exactly these paths.
    void uninstallExpecting(const InstalledApp& app, const std::vector<std::string>& expected)
    {
        EXPECT_EQ(uninstallPaths(app, plainPath(applications())), expected);
        std::vector<InstalledApp> listedApps = {app};
        std::set<std::string> ticked;
        submitAndWait([app, this] { return prepareUninstall(app, plainPath(home()), plainPath(applications()), {}); },
                      [&](const MovedPaths& moved) { pruneUninstalled(listedApps, app, ticked, moved); });
        EXPECT_EQ(model->removals().lastOutcome()->moved, expected);
        EXPECT_TRUE(model->removals().lastOutcome()->failed.empty());
        EXPECT_TRUE(listedApps.empty());
    }

    // The application the inventory lists under this desktop id.
    InstalledApp listed(const std::string& desktopID)
    {
        for (const auto& app : AppInventory::makeDefault()->run({}).apps)
            if (app.desktopID == desktopID)
                return app;
        ADD_FAILURE() << "the inventory did not list " << desktopID;
        return {};
    }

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
    QObject::connect(&model->removals(), &RemovalsState::progressChanged,
                     [&] { removingDuring.push_back(model->removals().removingDesktopID()); });
    const std::string folder = plainPath(applications());
    std::set<std::string> ticked;
    submitAndWait(
        [tool, this, folder] { return prepareUninstall(tool, plainPath(home()), folder, systemRunningApps()); },
        [&](const MovedPaths& moved) { pruneUninstalled(apps, tool, ticked, moved); });

    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_EQ(receipt.subject, "Tool");
    std::vector<std::string> expected = {tool.bundlePath, plainPath(applications() / "tool.desktop")};
    for (const auto& item : support)
        expected.push_back(item.path);
    EXPECT_EQ(receipt.moved, expected);
    EXPECT_TRUE(receipt.failed.empty());
    EXPECT_TRUE(apps.empty());
    ASSERT_FALSE(removingDuring.empty());
    EXPECT_EQ(removingDuring.front(), tool.desktopID);
    EXPECT_FALSE(model->removals().removingDesktopID());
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
    EXPECT_EQ(
        prepareSupportDataRemoval(self, {plainPath(cacheHome() / "tool")}, plainPath(home()), systemRunningApps()).kind,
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
    app.desktopID = "solo-uninstall-case.desktop";
    app.bundleID = "solo-uninstall-case";
    app.bundlePath = plainPath(home() / "Apps/Solo.AppImage");
    writeFile(app.bundlePath, 30'000, 1);
    app.bundleIdentity = FileIdentity::of(app.bundlePath);
    app.bundleSize = 32'768;
    RemovalDecision d = prepareUninstall(app, plainPath(home()), plainPath(applications()), systemRunningApps());
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.total, 1);
    EXPECT_EQ(d.run.removingDesktopID, app.desktopID);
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
    submitAndWait([tool, ticked,
                   this] { return prepareSupportDataRemoval(tool, ticked, plainPath(home()), systemRunningApps()); },
                  [&](const MovedPaths& moved) { pruneSupportItems(apps, tool.desktopID, ticked, moved); });
    const auto& receipt = *model->removals().lastOutcome();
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
    EXPECT_EQ(selectedLeftoverBytes(leftovers, ticked, true),
              leftovers[0].size + leftovers[1].size + leftovers[2].size);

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
    std::vector<Leftover> unclaimed = {leftover(home() / "OldStuff", "OldStuff"),
                                       leftover(home() / "Renders", "Renders")};
    // One is replaced after it was measured.
    fs::remove_all(home() / "Renders");
    writeFile(home() / "Renders/new", 10, 1);
    RemovalDecision one = prepareUnclaimedRemoval(unclaimed, {unclaimed[0].path}, plainPath(home()));
    EXPECT_EQ(one.run.subject, "OldStuff");
    RemovalDecision both =
        prepareUnclaimedRemoval(unclaimed, {unclaimed[0].path, unclaimed[1].path}, plainPath(home()));
    ASSERT_EQ(both.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(both.run.subject, "2 folders");
    Trash::Outcome o = both.run.work({});
    EXPECT_EQ(o.moved, (std::vector<std::string>{unclaimed[0].path}));
    ASSERT_EQ(o.failed.size(), 1u);
    EXPECT_EQ(o.failed[0].reason, OwnerCheck::kReplaced);
}

// The running check is asked again before every item: an app started once
// the first item moved stops every later one, in both flows.
TEST_F(AppRemovalTest, AnAppStartedDuringTheRunStopsEveryLaterItem)
{
    for (const bool uninstalling : {false, true}) {
        SCOPED_TRACE(uninstalling ? "uninstall" : "clear data");
        InstalledApp tool = installTool();
        const auto support = tool.removableSupportItems();
        ASSERT_EQ(support.size(), 2u);
        auto started = std::make_shared<std::atomic<bool>>(false);
        const RunningAppsProvider running = startsWhen(started, tool.bundleID);
        std::set<std::string> ticked;
        for (const auto& item : support)
            ticked.insert(item.path);
        RemovalDecision d = uninstalling ? prepareUninstall(tool, plainPath(home()), plainPath(applications()), running)
                                         : prepareSupportDataRemoval(tool, ticked, plainPath(home()), running);
        ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
        Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
            if (done == 1)
                *started = true;
        });
        const std::string first = uninstalling ? tool.bundlePath : support[0].path;
        EXPECT_EQ(o.moved, (std::vector<std::string>{first}));
        ASSERT_EQ(o.failed.size(), uninstalling ? 3u : 1u); // entry and both items; the second item
        for (const auto& failure : o.failed) {
            EXPECT_EQ(failure.reason, "Tool started while this was running. Nothing was moved.") << failure.path;
            EXPECT_TRUE(fs::exists(failure.path)) << failure.path;
        }
    }
}

// Removals refused before anything moves, for both flows.
TEST_F(AppRemovalTest, ClearingOrUninstallingARunningAppIsRefusedUpFront)
{
    InstalledApp tool = installTool();
    const std::set<std::string> ticked = {tool.removableSupportItems()[0].path};
    // A user app whose program is a shell script, started from a terminal.
    const fs::path script = home() / "bin/scripted-tool";
    writeText(script, kSleepingScript);
    fs::permissions(script, fs::perms::owner_all);
    InstalledApp scripted = tool;
    scripted.bundleID = "scripted-tool-case";
    scripted.desktopID = "scripted-tool-case.desktop";
    scripted.bundlePath = plainPath(script);
    scripted.bundleIdentity = FileIdentity::of(scripted.bundlePath);

    struct Case {
        const char* name;
        bool uninstalling;
        InstalledApp app;
        RunningAppsProvider running;
        std::string reason;
    };
    const Case cases[] = {
        {"clear data, running", false, tool, alwaysRunning(tool.bundleID), runningAppReason(tool, false)},
        {"uninstall, running", true, tool, alwaysRunning(tool.bundleID), runningAppReason(tool, true)},
        {"uninstall, a helper named under its id", true, tool, alwaysRunning(tool.bundleID + ".helper"),
         runningAppReason(tool, true)},
        {"uninstall, its script runs as the shell", true, scripted, systemRunningApps(),
         runningAppReason(scripted, true)},
        {"clear data, its script runs as the shell", false, scripted, systemRunningApps(),
         runningAppReason(scripted, false)},
    };
    RunningScript shell(script);
    ASSERT_TRUE(shell.isRunning());
    for (const Case& c : cases) {
        RemovalDecision d = c.uninstalling
                                ? prepareUninstall(c.app, plainPath(home()), plainPath(applications()), c.running)
                                : prepareSupportDataRemoval(c.app, ticked, plainPath(home()), c.running);
        ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal) << c.name;
        ASSERT_EQ(d.refusal.failed.size(), 1u) << c.name;
        EXPECT_EQ(d.refusal.failed[0].path, c.app.bundlePath) << c.name;
        EXPECT_EQ(d.refusal.failed[0].reason, c.reason) << c.name;
    }
    EXPECT_TRUE(fs::exists(script) && fs::exists(home() / "bin/tool"));
    EXPECT_TRUE(fs::exists(cacheHome() / "tool/cache.bin"));
}

// Only the user's own applications folder gives up desktop entries: one in
// a system-wide or another data folder stays on disk.
TEST_F(AppRemovalTest, UninstallNeverMovesAnEntryOutsideTheUsersApplicationsFolder)
{
    InstalledApp tool = installTool();
    const fs::path otherFolder = home() / "other-data/applications";
    writeText(otherFolder / "other-tool.desktop", desktopEntryText("Tool", "/bin/true"));
    // An app whose only file of its own would be an entry elsewhere.
    InstalledApp entryElsewhere = tool;
    entryElsewhere.desktopID = "other-tool.desktop";
    entryElsewhere.desktopFile = plainPath(otherFolder / "other-tool.desktop");
    entryElsewhere.bundlePath = entryElsewhere.desktopFile;
    entryElsewhere.bundleIdentity = FileIdentity::of(entryElsewhere.bundlePath);
    // An app of its own program whose entry lies in a system data folder.
    writeText(home() / "system-data/applications/tool.desktop",
              desktopEntryText("Tool", plainPath(home() / "bin/tool")));
    InstalledApp systemEntry = tool;
    systemEntry.desktopFile = plainPath(home() / "system-data/applications/tool.desktop");

    RemovalDecision refused = prepareUninstall(entryElsewhere, plainPath(home()), plainPath(applications()), {});
    ASSERT_EQ(refused.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(refused.refusal.failed.at(0).reason, kEntryOutsideOwnFolder);

    RemovalDecision d = prepareUninstall(systemEntry, plainPath(home()), plainPath(applications()), {});
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    Trash::Outcome o = d.run.work({});
    EXPECT_EQ(std::count(o.moved.begin(), o.moved.end(), systemEntry.desktopFile), 0);
    EXPECT_TRUE(fs::exists(otherFolder / "other-tool.desktop"));
    EXPECT_TRUE(fs::exists(systemEntry.desktopFile));
}

// Two entries running one program kept in the home (an office suite's
// Writer and Calc), and an app run by an interpreter of its own
// environment: uninstalling one moves its entry and its data, never the
// program, and the other app keeps everything.
TEST_F(AppRemovalTest, AProgramThatIsNotTheAppsAloneStaysAndTheOtherAppKeepsItsFiles)
{
    const fs::path suite = home() / "suite/program/soffice";
    writeText(suite, "#!/bin/sh\nexit 0\n");
    fs::permissions(suite, fs::perms::owner_all);
    writeText(applications() / "suite-writer.desktop",
              desktopEntryText("Suite Writer", suite.string() + " --writer %U"));
    writeText(applications() / "suite-calc.desktop", desktopEntryText("Suite Calc", suite.string() + " --calc %U"));
    writeFile(configHome() / "suite-writer/registry.xml", 4000, 1);
    writeFile(configHome() / "suite-calc/registry.xml", 4000, 2);
    writeFile(cacheHome() / "soffice/shared.bin", 4000, 3); // both apps' program name: shared
    const fs::path python = home() / "miniconda3/bin/python3.11";
    writeFile(python, 20'000, 4);
    fs::permissions(python, fs::perms::owner_all);
    fs::create_symlink("python3.11", home() / "miniconda3/bin/python");
    writeText(applications() / "spyder.desktop",
              desktopEntryText("Spyder", (home() / "miniconda3/bin/python").string() + " -m spyder %F"));
    writeFile(configHome() / "spyder/spyder.ini", 2000, 5);

    struct Case {
        const char* desktopID;
        fs::path program;
        std::string keptBecause;
        std::vector<fs::path> moves;
        std::vector<fs::path> stays;
    };
    const Case cases[] = {
        {"suite-writer.desktop",
         suite,
         "shared",
         {applications() / "suite-writer.desktop", configHome() / "suite-writer"},
         {suite, applications() / "suite-calc.desktop", configHome() / "suite-calc", cacheHome() / "soffice"}},
        {"spyder.desktop",
         python,
         "interpreter",
         {applications() / "spyder.desktop", configHome() / "spyder"},
         {python}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktopID);
        InstalledApp app = listed(c.desktopID);
        EXPECT_FALSE(app.isSystemApp);
        EXPECT_EQ(app.bundlePath, plainPath(applications() / c.desktopID));
        EXPECT_EQ(app.keptProgram, plainPath(c.program));
        EXPECT_EQ(app.keptBecause, c.keptBecause);
        std::vector<InstalledApp> apps = {app};
        std::set<std::string> ticked;
        submitAndWait([app, this] { return prepareUninstall(app, plainPath(home()), plainPath(applications()), {}); },
                      [&](const MovedPaths& moved) { pruneUninstalled(apps, app, ticked, moved); });
        std::vector<std::string> expected;
        for (const auto& path : c.moves)
            expected.push_back(plainPath(path));
        EXPECT_EQ(model->removals().lastOutcome()->moved, expected);
        for (const auto& path : c.stays)
            EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_TRUE(apps.empty());
    }
    // While the program both ran is running, it may be the remaining app's window.
    {
        InstalledApp calcShared = listed("suite-calc.desktop");
        calcShared.keptProgram = plainPath(suite);
        calcShared.keptBecause = "shared";
        calcShared.bundlePath = plainPath(applications() / "suite-calc.desktop");
        const RunningAppsProvider soffice = [path = plainPath(suite)] {
            return std::vector<OwnerCheck::RunningApp>{{"soffice", path}};
        };
        RemovalDecision d = prepareUninstall(calcShared, plainPath(home()), plainPath(applications()), soffice);
        ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal);
        EXPECT_EQ(d.refusal.failed.at(0).reason, runningAppReason(calcShared, true));
    }
    // Calc is still there, still running the same program.
    InstalledApp calc = listed("suite-calc.desktop");
    EXPECT_EQ(calc.name, "Suite Calc");
    EXPECT_EQ(calc.bundlePath, plainPath(suite)); // its program is its own now
}

// An app unpacked into a folder of its own (its program beside the files it
// needs, or in a bin/ folder of it): uninstalling moves its entry and its
// data, never the program or anything beside it, and the row counts what
// goes. A program alone in its folder, or in a shared bin folder, is the
// app and goes with it.
TEST_F(AppRemovalTest, AnUnpackedReleaseKeepsItsFolderAndMovesOnlyTheEntryAndData)
{
    struct Case {
        const char* id;
        fs::path program;
        std::vector<fs::path> beside; // other files of the release
        fs::path keptFolder;          // empty: the program moves
    };
    const fs::path apps = home() / "Apps";
    const Case cases[] = {
        {"editor", apps / "editor/editor", {apps / "editor/resources/app/main.js", apps / "editor/libffmpeg.so"},
         apps / "editor"},
        {"studio", apps / "studio-2.1/bin/studio", {apps / "studio-2.1/lib/studio.jar"}, apps / "studio-2.1"},
        {"runner", apps / "runner/bin/runner", {apps / "runner/bin/runner-helper"}, apps / "runner"},
        {"solo", apps / "solo/solo", {}, {}},
        {"lonely", apps / "lonely/bin/lonely", {}, {}},
        {"single-binary", home() / ".local/bin/single-binary", {home() / ".local/bin/other-tool"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        writeText(c.program, elfContent(400'000));
        fs::permissions(c.program, fs::perms::owner_all);
        for (const auto& file : c.beside)
            writeFile(file, 1000, 2);
        const fs::path entry = applications() / (std::string(c.id) + ".desktop");
        writeText(entry, desktopEntryText(c.id, c.program.string() + " %F"));
        const fs::path config = configHome() / c.id;
        writeFile(config / "settings.json", 2000, 3);

        InstalledApp app = listed(std::string(c.id) + ".desktop");
        EXPECT_FALSE(app.isSystemApp);
        const bool kept = !c.keptFolder.empty();
        EXPECT_EQ(app.keptBecause, kept ? "folder" : "");
        EXPECT_EQ(app.keptProgram, kept ? plainPath(c.keptFolder) : "");
        EXPECT_EQ(app.bundlePath, plainPath(kept ? entry : c.program));
        // Listed at the size of what its uninstall moves, not of its program.
        if (kept)
            EXPECT_LT(app.bundleSize, 100'000);
        else
            EXPECT_GE(app.bundleSize, 400'000);

        std::vector<std::string> expected;
        if (!kept)
            expected.push_back(plainPath(c.program));
        expected.push_back(plainPath(entry));
        expected.push_back(plainPath(config));
        uninstallExpecting(app, expected);
        EXPECT_EQ(fs::exists(c.program), kept);
        for (const auto& file : c.beside)
            EXPECT_TRUE(fs::exists(file)) << file;
    }
    // The program of a kept folder running is the app running.
    writeFile(apps / "player/player", 1000, 4);
    fs::permissions(apps / "player/player", fs::perms::owner_all);
    writeFile(apps / "player/data.pak", 1000, 5);
    writeText(applications() / "player.desktop", desktopEntryText("Player", (apps / "player/player").string()));
    InstalledApp player = listed("player.desktop");
    ASSERT_EQ(player.keptBecause, "folder");
    const RunningAppsProvider running = [path = plainPath(apps / "player/player")] {
        return std::vector<OwnerCheck::RunningApp>{{std::nullopt, path}};
    };
    RemovalDecision d = prepareUninstall(player, plainPath(home()), plainPath(applications()), running);
    ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(d.refusal.failed.at(0).reason, runningAppReason(player, true));
}

// A support folder holding another user's file is measured as theirs and
// never ticked for the user, safe or not; the user's own stays tickable.
TEST_F(AppRemovalTest, AnotherUsersSupportDataIsNeverTickedForTheUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const fs::path program = home() / "bin/tool";
    writeFile(program, 50'000, 1);
    fs::permissions(program, fs::perms::owner_all);
    writeText(applications() / "tool.desktop", desktopEntryText("Tool", program.string()));
    writeFile(cacheHome() / "tool/cache.bin", 20'000, 2);
    writeFile(cacheHome() / "tool/theirs.bin", 20'000, 3);
    ASSERT_EQ(::chown((cacheHome() / "tool/theirs.bin").c_str(), 65534, 65534), 0);
    writeFile(stateHome() / "tool/log.txt", 2000, 4); // the user's own
    InstalledApp tool = listed("tool.desktop");
    std::map<std::string, SupportItem> byPath;
    for (const auto& item : tool.supportItems)
        byPath[item.path] = item;
    const std::string cache = plainPath(cacheHome() / "tool");
    ASSERT_TRUE(byPath.count(cache));
    EXPECT_EQ(byPath.at(cache).tier, JunkTier::safe);
    EXPECT_EQ(byPath.at(cache).otherOwner, 65534u);
    for (const auto& [path, item] : byPath) {
        if (path != cache) {
            EXPECT_FALSE(item.otherOwner.has_value()) << path;
        }
    }
    model->preselectSafeSupportItems(tool);
    EXPECT_FALSE(model->apps().selectedSupportItems().count(cache));
    for (const auto& item : tool.preselectedSupportItems())
        EXPECT_NE(item.path, cache);
    // Nor does an uninstall list it, move it or count it.
    const auto moving = uninstallPaths(tool, plainPath(applications()));
    EXPECT_EQ(std::count(moving.begin(), moving.end(), cache), 0);
    EXPECT_EQ(std::count(moving.begin(), moving.end(), plainPath(stateHome() / "tool")), 1);
    EXPECT_EQ(selectedSupportBytes(tool, {cache}), 0);
}

// Nothing is listed as moving where the uninstall is refused before it starts.
TEST_F(AppRemovalTest, UninstallListsNothingWhereItIsRefusedUpFront)
{
    InstalledApp tool = installTool();
    EXPECT_EQ(uninstallPaths(tool, plainPath(applications())).size(), 4u);
    InstalledApp packaged = tool;
    packaged.isSystemApp = true;
    InstalledApp self = tool;
    self.isSelf = true;
    InstalledApp entryElsewhere = tool;
    entryElsewhere.desktopFile = entryElsewhere.bundlePath = plainPath(home() / "other/applications/tool.desktop");
    for (const InstalledApp* app : {&packaged, &self, &entryElsewhere})
        EXPECT_TRUE(uninstallPaths(*app, plainPath(applications())).empty());
}

// A user's edited copy of a package app's entry, or a launcher of their own
// for a package's program, is still the package's app: never uninstalled.
TEST_F(AppRemovalTest, ACopiedPackageLauncherStaysAPackageApp)
{
    ASSERT_TRUE(fs::exists("/usr/share/applications/display-im6.q16.desktop") && fs::exists("/var/lib/dpkg/info"))
        << "the imagemagick package of scripts/packages.txt is missing";
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    writeText(applications() / "display-im6.q16.desktop",
              desktopEntryText("My Display", "display-im6.q16 %F", "Icon=display-im6.q16\n"));
    writeText(applications() / "my-viewer.desktop", desktopEntryText("My Viewer", "env LANG=C display-im6.q16 %F"));
    writeFile(configHome() / "display-im6.q16/settings", 3000, 1);
    writeFile(configHome() / "my-viewer/settings", 3000, 2);
    for (const char* id : {"display-im6.q16.desktop", "my-viewer.desktop"}) {
        InstalledApp app = listed(id);
        EXPECT_EQ(app.source, "package") << id;
        EXPECT_TRUE(app.isSystemApp) << id;
        RemovalDecision d = prepareUninstall(app, plainPath(home()), plainPath(applications()), {});
        ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal) << id;
        EXPECT_EQ(d.refusal.failed.at(0).reason, kSystemAppNotMoved) << id;
    }
    EXPECT_TRUE(fs::exists(applications() / "display-im6.q16.desktop"));
    EXPECT_TRUE(fs::exists(configHome() / "display-im6.q16/settings"));
}

// Refusals name a running program as the desktop shows it: its desktop
// entry's name, else its process name, for apps and caches alike.
TEST_F(AppRemovalTest, RefusalsNameTheRunningProgramAsTheDesktopShowsIt)
{
    writeText(applications() / "org.example.Painter.desktop", desktopEntryText("Painter Pro", "/bin/true"));
    writeText(applications() / "google-chrome.desktop", desktopEntryText("Google Chrome", "/bin/true"));
    writeFile(home() / "bin/painter-bin", 100, 1);
    struct Case {
        const char* name;
        std::string owner;
        OwnerCheck::RunningApp running;
        std::string shown;
    };
    const Case cases[] = {
        {"its own desktop entry", "org.example.Painter", {"org.example.Painter", std::nullopt}, "Painter Pro"},
        {"the entry of the id it runs under",
         "com.google.Chrome",
         {"google-chrome", plainPath(home() / "bin/painter-bin")},
         "Google Chrome"},
        {"a helper of an app with an entry",
         "org.example.Painter",
         {"org.example.Painter.helper", std::nullopt},
         "Painter Pro"},
        {"no entry: the process name",
         "org.example.Sketch",
         {"org.example.Sketch", plainPath(home() / "bin/painter-bin")},
         "painter-bin"},
        {"no entry, no file: the id", "org.example.Gone", {"org.example.Gone", std::nullopt}, "org.example.Gone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runningOwnerName({"org.example.Other", c.owner}, {c.running}), c.shown) << c.name;
    EXPECT_EQ(runningOwnerName({"org.example.Other"}, {{"org.example.Painter", std::nullopt}}), "");

    // The developer-cache flow uses the same name.
    DevJunkScanner::Results junk;
    junk.findings = {
        measuredCache("chrome", "Chrome cache", cacheHome() / "google-chrome", home(), {"com.google.Chrome"})};
    const RunningAppsProvider chrome = alwaysRunning("google-chrome");
    RemovalDecision d = prepareJunkRemoval({junk, {"chrome"}, {}, plainPath(home()), chrome});
    ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(d.refusal.failed.at(0).reason, "Google Chrome is running. Quit it first \u2014 moving its cache now "
                                             "would corrupt whatever it writes on the way out.");
}

// An uninstall takes only what is the app's. The app's program is what its
// entry's command finally runs: a wrapper of the user's own that hands it on
// and a step a shell command runs first stay where they are, whether the
// app's program stays with its unpacked folder or moves as the one file it
// is. In a folder many programs share, a program moves with the app only
// when it is one whole file (an AppImage or a single compiled program): a
// script there stays. The row counts what the uninstall moves, never a
// wrapper's size.
TEST_F(AppRemovalTest, AnUninstallNeverTakesAWrapperOrAStep)
{
    SavedEnvironment saved{"PATH"};
    const fs::path localBin = home() / ".local/bin";
    const fs::path bin = home() / "bin";
    setenv("PATH", (localBin.string() + ":" + bin.string() + ":/usr/bin:/bin").c_str(), 1);
    // The user's GPU wrapper and a step that brings a VPN up: scripts, each
    // big enough that counting one would show.
    const std::string padding = "#" + std::string(200'000, 'x') + "\n";
    const fs::path gpuRun = localBin / "gpu-run";
    const fs::path vpnUp = bin / "vpn-up";
    writeText(gpuRun, "#!/bin/sh\n" + padding + "exec \"$@\"\n");
    writeText(vpnUp, "#!/bin/sh\n" + padding + "exit 0\n");
    // A wrapper that is one compiled program.
    const fs::path elfWrap = bin / "gpuwrap";
    writeText(elfWrap, elfContent(200'000));
    for (const fs::path& p : {gpuRun, vpnUp, elfWrap})
        fs::permissions(p, fs::perms::owner_all);
    // Foo and Bar unpacked with the files they need; Solo and Qux alone in
    // their folders; a script app and a compiled one in ~/.local/bin.
    const fs::path apps = home() / "Apps";
    for (const char* name : {"Foo/foo", "Bar/bar", "Solo/solo", "Qux/qux"}) {
        writeText(apps / name, elfContent(300'000, 2));
        fs::permissions(apps / name, fs::perms::owner_all);
    }
    writeFile(apps / "Foo/resources.pak", 4000, 3);
    writeFile(apps / "Bar/resources.pak", 4000, 4);
    fs::create_symlink(apps / "Foo/foo", localBin / "foo");
    const fs::path todo = localBin / "todo";
    writeText(todo, "#!/usr/bin/env python3\n" + padding + "print('todo')\n");
    const fs::path tool = localBin / "tool-bin";
    writeText(tool, elfContent(300'000, 5));
    for (const fs::path& p : {todo, tool})
        fs::permissions(p, fs::perms::owner_all);

    struct Case {
        const char* id;
        std::string exec;
        std::string keptBecause;
        fs::path keptProgram;
        fs::path program; // moves with the app; empty when only the entry goes
        std::vector<fs::path> stays;
    };
    const Case cases[] = {
        {"foo", "gpu-run foo %U", "folder", apps / "Foo", {}, {gpuRun, apps / "Foo/foo", apps / "Foo/resources.pak"}},
        {"bar", "sh -c \"~/bin/vpn-up && exec ~/Apps/Bar/bar\"", "folder", apps / "Bar", {}, {vpnUp, apps / "Bar/bar"}},
        {"solo", "sh -c \"vpn-up; ~/Apps/Solo/solo --x\"", "", {}, apps / "Solo/solo", {vpnUp}},
        // Handed to a wrapper the reading doesn't know, a program is the
        // app's only by a guess (`pkill -f ~/Apps/Qux/qux` names it too), so
        // it stays, alone in its folder or in ~/.local/bin.
        {"qux",
         "env A=1 gpuwrap -n 2 " + plainPath(apps / "Qux/qux"),
         "handed",
         apps / "Qux/qux",
         {},
         {elfWrap, apps / "Qux/qux"}},
        {"todo", plainPath(todo), "script", todo, {}, {todo}},
        {"tool-bin", "gpu-run tool-bin %U", "handed", tool, {}, {gpuRun, tool}},
    };
    for (const Case& c : cases) {
        writeText(applications() / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
        writeFile(configHome() / c.id / "settings.json", 2000, 6);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const fs::path entry = applications() / (std::string(c.id) + ".desktop");
        InstalledApp app = listed(std::string(c.id) + ".desktop");
        EXPECT_FALSE(app.isSystemApp);
        EXPECT_EQ(app.keptBecause, c.keptBecause);
        EXPECT_EQ(app.keptProgram, c.keptProgram.empty() ? "" : plainPath(c.keptProgram));
        const bool programMoves = !c.program.empty();
        EXPECT_EQ(app.bundlePath, plainPath(programMoves ? c.program : entry));
        // The row's size is the program that moves, or the entry alone.
        if (programMoves)
            EXPECT_GE(app.bundleSize, 300'000);
        else
            EXPECT_LT(app.bundleSize, 100'000);

        std::vector<std::string> expected;
        if (programMoves)
            expected.push_back(plainPath(c.program));
        expected.push_back(plainPath(entry));
        expected.push_back(plainPath(configHome() / c.id));
        uninstallExpecting(app, expected);
        for (const auto& path : c.stays)
            EXPECT_TRUE(fs::exists(path)) << path;
    }
    for (const fs::path& p : {gpuRun, vpnUp, elfWrap, localBin / "foo"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;

    // A script that stays, or a program the entry hands on, is still the
    // app's program: while it runs, the app runs, and neither its data nor
    // its entry moves.
    const fs::path jot = localBin / "jot";
    writeText(jot, kSleepingScript);
    fs::permissions(jot, fs::perms::owner_all);
    writeText(applications() / "jot.desktop", desktopEntryText("Jot", plainPath(jot)));
    writeText(applications() / "tool-again.desktop", desktopEntryText("Tool", "gpu-run tool-bin"));
    const struct {
        const char* entry;
        const char* keptBecause;
        fs::path program;
    } kept[] = {{"jot.desktop", "script", jot}, {"tool-again.desktop", "handed", tool}};
    for (const auto& k : kept) {
        SCOPED_TRACE(k.entry);
        InstalledApp keptApp = listed(k.entry);
        ASSERT_EQ(keptApp.keptBecause, k.keptBecause);
        const RunningAppsProvider running = [path = plainPath(k.program)] {
            return std::vector<OwnerCheck::RunningApp>{{std::nullopt, path}};
        };
        RemovalDecision d = prepareUninstall(keptApp, plainPath(home()), plainPath(applications()), running);
        ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal);
        EXPECT_EQ(d.refusal.failed.at(0).reason, runningAppReason(keptApp, true));
    }
}

// A shortcut (an entry that hands its program a document, a folder or a
// link) owns its entry alone: its program stays whatever kind of file it is
// (neovim unpacked in a release folder and linked into ~/.local/bin, an
// AppImage, a script or a single binary in ~/.local/bin, the system's
// opener), and so do the program's data and the folders named after the
// shortcut. The row counts the entry. The shortcut runs no program of its
// own: it moves while neovim runs.
TEST_F(AppRemovalTest, AShortcutsUninstallMovesItsEntryAlone)
{
    SavedEnvironment saved{"PATH"};
    TempFolder system;
    writeProgram(system.path() / "xdg-open");
    const fs::path localBin = home() / ".local/bin";
    setenv("PATH", (localBin.string() + ":" + system.str() + ":/usr/bin:/bin").c_str(), 1);
    const fs::path release = home() / ".local/nvim-linux-x86_64";
    const fs::path nvim = release / "bin/nvim";
    writeText(nvim, elfContent(300'000));
    writeFile(release / "lib/nvim/parser/c.so", 4000, 2);
    fs::create_directories(localBin);
    fs::create_symlink(nvim, localBin / "nvim");
    const fs::path appImage = home() / "Apps/Writer.AppImage";
    writeText(appImage, appImageContent(300'000));
    const fs::path notes = localBin / "notes";
    writeText(notes, "#!/bin/sh\n#" + std::string(300'000, 'x') + "\nexec nvim \"$@\"\n");
    const fs::path viewer = localBin / "viewer";
    writeText(viewer, elfContent(300'000, 3));
    for (const fs::path& p : {nvim, appImage, notes, viewer})
        fs::permissions(p, fs::perms::owner_all);
    const fs::path todo = home() / "Documents/todo.md";
    writeText(todo, "- milk\n");
    fs::create_directories(home() / "Pictures");

    struct Case {
        const char* id;
        std::string exec;
        std::vector<fs::path> stays;
    };
    const Case cases[] = {
        {"nvim",
         "nvim ~/Documents/todo.md",
         {nvim, localBin / "nvim", configHome() / "nvim", dataHome() / "nvim", stateHome() / "nvim", todo}},
        {"Terraria",
         "xdg-open heroic://launch/legendary/Terraria",
         {system.path() / "xdg-open", dataHome() / "Terraria", configHome() / "Terraria"}},
        {"writer", appImage.string() + " " + todo.string(), {appImage, configHome() / "writer"}},
        {"notes", "notes " + todo.string(), {notes, configHome() / "notes"}},
        {"viewer", "viewer " + plainPath(home() / "Pictures"), {viewer, configHome() / "viewer"}},
    };
    for (const Case& c : cases) {
        writeText(applications() / (std::string(c.id) + ".desktop"), desktopEntryText(c.id, c.exec));
        for (const fs::path& p : c.stays)
            if (!fs::exists(fs::symlink_status(p)))
                writeFile(p / "data", 2000, 6);
    }
    RunningProgram running(nvim.parent_path(), "nvim");
    ASSERT_TRUE(running.isRunning());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const fs::path entry = applications() / (std::string(c.id) + ".desktop");
        InstalledApp app = listed(std::string(c.id) + ".desktop");
        EXPECT_EQ(app.source, "user");
        EXPECT_FALSE(app.isRunning);
        EXPECT_EQ(app.keptProgram, "");
        EXPECT_EQ(app.bundlePath, plainPath(entry));
        EXPECT_LT(app.bundleSize, 100'000);
        EXPECT_TRUE(app.supportItems.empty());
        submitAndWait([app, this, &nvim] {
            return prepareUninstall(app, plainPath(home()), plainPath(applications()), runningFrom(nvim.parent_path()));
        });
        EXPECT_EQ(model->removals().lastOutcome()->moved, std::vector<std::string>{plainPath(entry)});
        for (const fs::path& p : c.stays)
            EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
    }
    std::set<std::string> entries;
    for (const Case& c : cases)
        entries.insert(plainPath(applications() / (std::string(c.id) + ".desktop")));
    EXPECT_EQ(trashList(), entries);
}

} // namespace
