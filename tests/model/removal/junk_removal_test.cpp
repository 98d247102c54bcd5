/*
 * Exercises the removal of ticked caches and node_modules folders on real files under a temporary
 * home. A request built from scan results and ticked ids and paths goes through
 * prepareJunkRemoval, which answers with a run, a refusal or nothing. Some tests hand that
 * decision to submitAndWait and read the receipt from the model; others call the run's work
 * directly, so that its progress callback can change the system between two moves. Findings must
 * be measured before a test alters the disk, because the checks at the move compare against what
 * was recorded then.
 */
#include "cleanup/junk/dev_junk_scanner.h"
#include "model/removal/junk_removal.h"
#include "platform/user_accounts.h"
#include "storage/trash/trash.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

// Owners and one of the names their processes run under here. Each test
// runs a different one: the tests of other programs see the same /proc.
constexpr const char* kChrome = "com.google.Chrome";
constexpr const char* kChromeProcess = "google-chrome";
constexpr const char* kBrave = "com.brave.Browser";
constexpr const char* kBraveProcess = "brave-browser";
constexpr const char* kSlack = "com.tinyspeck.slackmacgap";
constexpr const char* kSlackProcess = "slack";

// Builds findings from folders that really exist, and the requests that tick them. A cache's title
// is its id plus " cache", so id "chrome" shows up as "chrome cache" in a receipt's subject.
class JunkRemovalTest : public RemovalTest {
protected:
    // A cache folder measured the way the finder measures it.
    JunkFinding cache(const std::string& id, const std::string& relative, std::vector<std::string> owners,
                      bool removable = true)
    {
        return measuredCache(id, id + " cache", home() / relative, home(), std::move(owners), removable);
    }
    NodeModulesFinding nodeModules(const std::string& project)
    {
        const fs::path folder = home() / "code" / project / "node_modules";
        // The file has to be written before measureItem runs, since both the size and the identity
        // are taken from the folder as it is on disk at that moment.
        writeFile(folder / "left-pad/index.js", 5000, 4);
        NodeModulesFinding n;
        n.path = plainPath(folder);
        auto m = Trash::measureItem(n.path, false, {}, {});
        n.size = m.bytes;
        n.identity = m.identity;
        return n;
    }
    JunkRemovalRequest request(DevJunkScanner::Results junk, std::set<std::string> ids, std::set<std::string> folders)
    {
        // The results are taken by value, so a request keeps its own copy and a test may prune its
        // lists afterwards. Running programs are looked up through the same bin folder that the
        // tests start them from.
        return {std::move(junk), std::move(ids), std::move(folders), plainPath(home()), runningFrom(home() / "bin")};
    }
};

TEST_F(JunkRemovalTest, ARunningOwnerRefusesTheWholeRequestNamingIt)
{
    DevJunkScanner::Results junk;
    // The pip cache has no owner and could move by itself. The chrome cache lists two owners of
    // which only the second will run, so one running owner has to be enough to block it.
    junk.findings = {cache("pip", ".cache/pip", {}),
                     cache("chrome", ".cache/google-chrome", {"org.example.Other", kChrome})};
    junk.nodeModules = {nodeModules("site")};
    RunningProgram chrome(home() / "bin", kChromeProcess);
    ASSERT_TRUE(chrome.isRunning());

    // Read before submitting, so that the later comparison shows a refusal leaves the generation
    // as it was.
    const auto generation = model->removals().generation();
    auto req = request(junk, {"pip", "chrome"}, {junk.nodeModules[0].path});
    submitAndWait([req] { return prepareJunkRemoval(req); });

    ASSERT_TRUE(model->removals().lastOutcome());
    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_TRUE(receipt.moved.empty());
    ASSERT_EQ(receipt.failed.size(), 1u);
    // Only the blocked cache is listed as failed. The pip cache and the node_modules folder stay
    // as well, but get no entry of their own.
    EXPECT_EQ(receipt.failed[0].path, junk.findings[1].path);
    // Named as the desktop shows it: no desktop entry here, so its process name.
    EXPECT_EQ(receipt.failed[0].reason, std::string(kChromeProcess)
                                            + " is running. Quit it first \u2014 moving its cache now "
                                              "would corrupt whatever it writes on the way out.");
    EXPECT_EQ(receipt.subject, "chrome cache");
    EXPECT_EQ(receipt.reclaimed, 0);
    // Nothing moved, not even what no running program owns.
    EXPECT_TRUE(fs::exists(junk.findings[0].path));
    EXPECT_TRUE(fs::exists(junk.nodeModules[0].path));
    EXPECT_EQ(model->removals().generation(), generation);
    EXPECT_FALSE(model->removals().progress());
    EXPECT_TRUE(trashList().empty());
}

TEST_F(JunkRemovalTest, TwoBlockedCachesMakeACountedSubject)
{
    DevJunkScanner::Results junk;
    // Both caches have the same owner, so a single process blocks two items. The subject counts
    // the items, not the programs, and with more than one it gives a number instead of a title.
    junk.findings = {cache("a", ".cache/BraveSoftware", {kBrave}),
                     cache("b", ".config/BraveSoftware/GrShaderCache", {kBrave})};
    RunningProgram chrome(home() / "bin", kBraveProcess);
    ASSERT_TRUE(chrome.isRunning());
    RemovalDecision d = prepareJunkRemoval(request(junk, {"a", "b"}, {}));
    ASSERT_EQ(d.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(d.refusal.subject, "2 items");
    EXPECT_EQ(d.refusal.failed.size(), 2u);
}

TEST_F(JunkRemovalTest, AnOwnerStartedDuringTheRunStopsTheLaterItemsItOwns)
{
    DevJunkScanner::Results junk;
    junk.findings = {cache("first", ".cache/slack", {kSlack}), cache("pip", ".cache/pip", {}),
                     cache("later", ".config/Slack/Cache", {kSlack})};
    RemovalDecision d = prepareJunkRemoval(request(junk, {"first", "pip", "later"}, {}));
    // No owner runs yet at this point, so the request is accepted; the owner appears only once the
    // work is under way.
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.subject, "3 items");
    // Declared outside the callback so that the process lives on while the remaining items are
    // handled. A local inside the lambda would end before "later" is checked.
    std::unique_ptr<RunningProgram> chrome;
    Trash::Outcome o = d.run.work([&](int done, int, const std::string&) {
        // One item done means "first" has already moved although its owner starts now. Next, "pip"
        // has no owner and still moves, while "later" is checked again just before its move and
        // stays.
        if (done == 1)
            chrome = std::make_unique<RunningProgram>(home() / "bin", kSlackProcess);
    });
    ASSERT_TRUE(chrome && chrome->isRunning());
    EXPECT_EQ(o.moved, (std::vector<std::string>{junk.findings[0].path, junk.findings[1].path}));
    ASSERT_EQ(o.failed.size(), 1u);
    EXPECT_EQ(o.failed[0].path, junk.findings[2].path);
    EXPECT_EQ(o.failed[0].reason, std::string(kSlackProcess) + " started while this was running. Nothing was moved.");
    EXPECT_TRUE(fs::exists(junk.findings[2].path));
}

TEST_F(JunkRemovalTest, MovesTickedItemsAndClearsEveryTick)
{
    DevJunkScanner::Results junk;
    junk.findings = {cache("pip", ".cache/pip", {}), cache("yarn", ".cache/yarn", {}),
                     cache("linked", ".cache/linked", {}, false)};
    junk.candidates = {cache("tool", ".cache/sometool", {})};
    junk.reviewItems = {cache("big", "Big", {})};
    junk.nodeModules = {nodeModules("site"), nodeModules("app")};
    // Replaced since it was measured: it must stay.
    fs::remove_all(home() / ".cache/yarn");
    // The new folder sits at the same path, so the path alone would still match; the identity
    // recorded by the measurement is what gives it away.
    writeFile(home() / ".cache/yarn/other", 100, 9);

    // Every id is ticked, including "linked", which is not removable, and "big", which is only a
    // review item. A tick alone must not be enough to move either.
    std::set<std::string> ids = {"pip", "yarn", "linked", "tool", "big"};
    std::set<std::string> folders = {junk.nodeModules[1].path};
    auto req = request(junk, ids, folders);
    submitAndWait([req] { return prepareJunkRemoval(req); },
                  [&](const MovedPaths& moved) { pruneJunk(junk, ids, folders, moved); });

    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_EQ(receipt.subject, "4 items"); // pip, yarn, tool, app's node_modules; never "linked" or "big"
    // The expected paths come from the request's copy, because pruneJunk has already taken the
    // moved entries out of junk; junk.candidates is empty by now and has no first element. The
    // order is findings, candidates, then node_modules.
    EXPECT_EQ(receipt.moved, (std::vector<std::string>{req.junk.findings[0].path, req.junk.candidates[0].path,
                                                       req.junk.nodeModules[1].path}));
    ASSERT_EQ(receipt.failed.size(), 1u);
    EXPECT_EQ(receipt.failed[0].reason, OwnerCheck::kReplaced);
    EXPECT_TRUE(fs::exists(home() / "Big") && fs::exists(home() / ".cache/linked"));
    // Moved items leave the lists; failed ones stay, unticked.
    EXPECT_EQ(junk.findings.size(), 2u);
    EXPECT_TRUE(junk.candidates.empty());
    EXPECT_EQ(junk.reviewItems.size(), 1u);
    // Only "app" was ticked and moved, so "site" remains.
    EXPECT_EQ(junk.nodeModules.size(), 1u);
    // Ticks go even for items that did not move: "yarn" failed, and "linked" and "big" were never
    // attempted.
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(trashList().size(), 3u);
}

TEST_F(JunkRemovalTest, OneNodeModulesFolderIsOneItem)
{
    DevJunkScanner::Results junk;
    junk.nodeModules = {nodeModules("site")};
    RemovalDecision d = prepareJunkRemoval(request(junk, {}, {junk.nodeModules[0].path}));
    ASSERT_EQ(d.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(d.run.subject, "1 item");
    // With no tick at all the decision is neither a run nor a refusal, although the results still
    // hold a folder.
    EXPECT_EQ(prepareJunkRemoval(request(junk, {}, {})).kind, RemovalDecision::Kind::nothing);
}

TEST_F(JunkRemovalTest, CountedSubjectsKeepBareDigitsInALocaleThatGroups)
{
    // Has to stay in scope until both subjects have been built, as each is checked under this
    // locale.
    GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    DevJunkScanner::Results junk;
    std::set<std::string> ids, folders;
    // 1200 is past the first thousands separator, so a grouped number would read "1,200". These
    // paths are never created on disk: the test only looks at the decisions and does not carry out
    // the run.
    for (int i = 0; i < 1200; ++i) {
        JunkFinding f;
        f.id = "c" + std::to_string(i);
        f.title = f.id;
        f.path = plainPath(home() / ".cache" / f.id);
        f.owners = {kBrave};
        f.removable = true;
        junk.findings.push_back(f);
        ids.insert(f.id);
        NodeModulesFinding n;
        n.path = plainPath(home() / "code" / f.id / "node_modules");
        junk.nodeModules.push_back(n);
        folders.insert(n.path);
    }
    // Only folders are ticked here, so the owner set on the caches plays no part and the result is
    // a run. The second request ticks only the caches, once their owner is running, and all 1200
    // are blocked.
    const RemovalDecision run = prepareJunkRemoval(request(junk, {}, folders));
    ASSERT_EQ(run.kind, RemovalDecision::Kind::run);
    EXPECT_EQ(run.run.subject, "1200 items");

    RunningProgram brave(home() / "bin", kBraveProcess);
    ASSERT_TRUE(brave.isRunning());
    const RemovalDecision refused = prepareJunkRemoval(request(junk, ids, {}));
    ASSERT_EQ(refused.kind, RemovalDecision::Kind::refusal);
    EXPECT_EQ(refused.refusal.subject, "1200 items");
}

} // namespace

// A pnpm-style store hard-linked into an idle project's node_modules: the
// pre-ticked folder moves, and the receipt claims only what the move frees.
// A folder that may not be ticked is never part of the move.
TEST_F(JunkRemovalTest, TheReceiptCountsOnlyBytesTheMoveFrees)
{
    const fs::path store = home() / ".local/share/pnpm/store/v3/files";
    const fs::path project = home() / "code/idle";
    writeFile(project / "package.json", 20, 1);
    for (int i = 0; i < 4; ++i) {
        writeFile(store / ("blob" + std::to_string(i)), 3'000'000, 10 + i);
        fs::create_directories(project / "node_modules/pkg");
        // Each file now has two names for the same data. Moving node_modules takes one name away
        // while the store keeps the other, so none of the 4 × 3,000,000 bytes are freed.
        fs::create_hard_link(store / ("blob" + std::to_string(i)),
                             project / "node_modules/pkg" / ("f" + std::to_string(i) + ".js"));
    }
    DevJunkScanner::Results junk = DevJunkScanner(plainPath(home())).run(false, {});
    ASSERT_EQ(junk.nodeModules.size(), 1u);
    const auto* pnpm = [&]() -> const JunkFinding* {
        for (const auto& f : junk.findings)
            if (f.id == "pnpm-store")
                return &f;
        return nullptr;
    }();
    ASSERT_NE(pnpm, nullptr);
    ASSERT_GT(junk.nodeModules[0].size, 0);
    // The new list copies *pnpm before the assignment replaces the old contents. After this line
    // pnpm no longer points at a valid finding; the store is findings[0] and pip is findings[1].
    junk.findings = {*pnpm, cache("pip", ".cache/pip", {})};
    const std::int64_t pipBytes = junk.findings[1].size;
    ASSERT_GT(pipBytes, 0);
    NodeModulesFinding held = nodeModules("other");
    held.removable = false;
    held.notRemovableReason = "held back";
    junk.nodeModules.push_back(held);

    // The held folder is ticked on purpose, to show that its removable flag wins over the tick.
    // The store is left unticked, so its names for the blobs stay in place.
    auto req = request(junk, {"pip"}, {junk.nodeModules[0].path, held.path});
    submitAndWait([req] { return prepareJunkRemoval(req); });
    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_EQ(receipt.moved, (std::vector<std::string>{junk.findings[1].path, junk.nodeModules[0].path}));
    EXPECT_EQ(receipt.reclaimed, pipBytes); // not the 12 MB the store still holds
    EXPECT_TRUE(fs::exists(held.path));
    EXPECT_TRUE(fs::exists(store / "blob0"));
}

// A cache given to another user after it was measured is refused at the
// move with its owner's name; the rest of the request moves.
TEST_F(JunkRemovalTest, AnotherUsersCacheIsRefusedAtTheMoveNamingTheOwner)
{
    DevJunkScanner::Results junk;
    junk.findings = {cache("pip", ".cache/pip", {}), cache("yarn", ".cache/yarn", {})};
    // Picks an id that differs from the user running the test: 65534 for root, otherwise 0.
    // Without root the change of owner is normally refused, and the test is skipped.
    const unsigned other = geteuid() == 0 ? 65534u : 0u;
    // Done after cache() has measured the folder, so the finding still describes it as it was
    // under its former owner. Only the folder itself changes hands, not the files in it.
    if (lchown(junk.findings[1].path.c_str(), other, other) != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    auto req = request(junk, {"pip", "yarn"}, {});
    submitAndWait([req] { return prepareJunkRemoval(req); });
    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_EQ(receipt.moved, std::vector<std::string>{junk.findings[0].path});
    ASSERT_EQ(receipt.failed.size(), 1u);
    EXPECT_EQ(receipt.failed[0].reason,
              "This belongs to another user (" + platform::userName(other) + "), so it was not moved.");
    EXPECT_TRUE(fs::exists(junk.findings[1].path));
}
