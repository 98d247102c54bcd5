/*
 * Drives the removal runner directly, without the model's screens, and checks what it promises
 * around a run: progress, busy state, receipt, sound and generation. A request is either submitted
 * with a preparation that returns a decision, or decided on the spot, and the decision is a run or
 * a refusal. Tests that need to look at a removal midway hold its worker at a gate and release it
 * before waiting for idle. Others put entries straight into the home trash and empty it. The last
 * test covers the wording of counts that the receipts use.
 */
#include "model/removal/removal_runner.h"
#include "platform/freedesktop_trash.h"
#include "platform/session_services.h"
#include "platform/termination_signals.h"
#include "storage/format/counted_noun.h"
#include "tests/model/removal/removal_fixture.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

class RemovalRunnerTest : public RemovalTest {
protected:
    // A run that moves real files with the bare identity re-check.
    RemovalDecision moveFiles(std::vector<std::string> paths, std::string subject)
    {
        RemovalRun run;
        run.subject = std::move(subject);
        run.total = static_cast<int>(paths.size());
        // The paths are copied into the closure because the work runs after this method has
        // returned.
        run.work = [paths](const Trash::Progress& progress) { return Trash::move(paths, {}, progress); };
        return RemovalDecision::start(std::move(run));
    }
    std::vector<std::string> files(const std::string& folder, int count)
    {
        // The names depend on folder and count alone, so a second call with the same arguments
        // puts the same files back.
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            const fs::path p = home() / folder / ("f" + std::to_string(i));
            writeFile(p, 100, 1);
            out.push_back(plainPath(p));
        }
        return out;
    }
    // Puts an entry straight into the home trash, with its info file.
    void trashEntry(const std::string& name, const std::function<void(const fs::path&)>& make)
    {
        // Written by hand instead of moved there, so the entry leaves no receipt, sound or
        // generation of its own. It needs both halves, the item under files and its record under
        // info.
        const fs::path trash = platform::homeTrashFolder();
        fs::create_directories(trash / "files");
        fs::create_directories(trash / "info");
        make(trash / "files" / name);
        writeText(trash / "info" / (name + ".trashinfo"),
                  "[Trash Info]\nPath=" + plainPath(home() / name) + "\nDeletionDate=2026-12-01T10:00:00\n");
    }
};

TEST_F(RemovalRunnerTest, ProgressReadsZeroToTotalAndClearsAtTheEnd)
{
    auto paths = files("w", 5);
    std::vector<int> done;
    std::vector<QString> subjects;
    bool clearedAtEnd = false;
    // The signal fires for each step and once more when progress is cleared, so the empty case
    // marks the end.
    QObject::connect(&model->removals(), &RemovalsState::progressChanged, [&] {
        if (auto p = model->removals().progress()) {
            done.push_back(p->done);
            subjects.push_back(p->subject);
            EXPECT_EQ(p->total, 5);
        } else {
            clearedAtEnd = true;
        }
    });
    std::vector<bool> busy;
    QObject::connect(model.get(), &AppModel::isRemovingChanged, [&] { busy.push_back(model->isRemoving()); });
    submitAndWait([this, paths] { return moveFiles(paths, "5 files"); });

    ASSERT_FALSE(done.empty());
    // The first report comes before any file is done, so the banner starts at 0 of 5.
    EXPECT_EQ(done.front(), 0);
    EXPECT_EQ(done.back(), 5);
    // Equal neighbours pass, so a repeated report is fine, but a step back is not.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_TRUE(std::all_of(subjects.begin(), subjects.end(), [](const QString& s) { return s == "5 files"; }));
    EXPECT_TRUE(clearedAtEnd);
    EXPECT_FALSE(model->removals().progress());
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 5u);
    EXPECT_EQ(model->removals().lastOutcome()->subject, "5 files");
    EXPECT_EQ(soundsPlayed, 1);
    // Busy from the request to the receipt, with no idle moment between
    // the preparation and the run.
    ASSERT_FALSE(busy.empty());
    EXPECT_FALSE(busy.back());
    // One idle report in the whole list. A gap between preparation and run would read busy, idle,
    // busy, idle and give two.
    EXPECT_EQ(std::count(busy.begin(), busy.end(), false), 1);
}

TEST_F(RemovalRunnerTest, EveryRemovalIsIgnoredWhileAnotherIsOnItsWay)
{
    auto first = files("a", 2);
    auto second = files("b", 2);
    // Holds the worker inside a phase for as long as the test needs to make its competing
    // requests.
    auto gate = std::make_shared<Gate>();
    RemovalRun held;
    held.subject = "held";
    held.total = 2;
    // The paths are captured by value and reused by two phases, so the same names must exist again
    // before the second one starts.
    held.work = [gate, first](const Trash::Progress& progress) {
        gate->wait();
        return Trash::move(first, {}, progress);
    };
    auto heldDecision = RemovalDecision::start(held);

    struct Phase {
        const char* name;
        std::function<bool()> begin; // puts the runner into the phase
    };
    // The order matters: the first two phases each move their files to the Trash, so the emptying
    // that comes last has entries to delete. It does not wait at the gate.
    const Phase phases[] = {
        {"preparing",
         [&] {
             return runner->submit(
                 [gate, heldDecision] {
                     gate->wait();
                     return heldDecision;
                 },
                 {});
         }},
        {"running", [&] { return runner->decide(heldDecision); }},
        {"emptying", [&] { return runner->emptyTrash(); }},
    };
    for (const Phase& phase : phases) {
        // The previous phase left the gate open, so it is closed again before the next one begins.
        gate->open = false;
        model->removals().setLastOutcome(Trash::Outcome{{}, {}, "older", 0, false, std::nullopt});
        ASSERT_TRUE(phase.begin()) << phase.name;
        ASSERT_TRUE(model->isRemoving()) << phase.name;
        const auto generation = model->removals().generation();
        // Read after the phase has begun, because starting a run already clears the older receipt.
        // What counts is that the ignored requests change nothing from here on.
        const auto receiptBefore = model->removals().lastOutcome();
        EXPECT_FALSE(runner->submit([this, second] { return moveFiles(second, "second"); }, {})) << phase.name;
        // Even a refusal, which moves nothing, is turned away, so its receipt cannot replace that
        // of the removal under way.
        EXPECT_FALSE(
            runner->decide(RemovalDecision::refuse(Trash::Outcome{{}, {{"/x", "no"}}, "refused", 0, false, {}})))
            << phase.name;
        EXPECT_FALSE(runner->emptyTrash()) << phase.name;
        EXPECT_EQ(model->removals().generation(), generation) << phase.name;
        EXPECT_EQ(model->removals().lastOutcome().has_value(), receiptBefore.has_value()) << phase.name;
        // Without this the held worker would never finish and the wait below would time out.
        gate->release();
        ASSERT_TRUE(waitUntilIdle()) << phase.name;
        // The second request never touched its files.
        for (const auto& p : second)
            EXPECT_TRUE(fs::exists(p)) << phase.name << " " << p;
        // The phase moved these files or, when emptying, found them gone already. They are made
        // anew under the paths the held work keeps.
        first = files("a", 2);
    }
}

TEST_F(RemovalRunnerTest, ARefusalLeavesAReceiptAndTouchesNothing)
{
    const auto generation = model->removals().generation();
    // Both spies are attached before the request, so a signal sent while it is being decided would
    // be counted too.
    QSignalSpy progress(&model->removals(), &RemovalsState::progressChanged);
    QSignalSpy appID(&model->removals(), &RemovalsState::removingDesktopIDChanged);
    submitAndWait([] {
        return RemovalDecision::refuse(
            refusalReceipt({{"/h/app", "Editor or one of its helpers is running."}}, "Editor"));
    });
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "Editor");
    EXPECT_EQ(model->removals().lastOutcome()->failed.size(), 1u);
    // Nothing in the receipt claims a move.
    EXPECT_TRUE(model->removals().lastOutcome()->moved.empty());
    EXPECT_EQ(model->removals().lastOutcome()->reclaimed, 0);
    EXPECT_EQ(model->removals().generation(), generation);
    // A refusal never becomes a run, so neither the banner nor the app's row is told of one.
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(appID.count(), 0);
    EXPECT_EQ(soundsPlayed, 0);
}

TEST_F(RemovalRunnerTest, ARunWhereNothingMovesStillEndsWithAReceipt)
{
    auto paths = files("w", 2);
    // Removed after their paths were collected, so the run starts as normal and then fails on each
    // item.
    for (const auto& p : paths)
        fs::remove(p);
    bool pruned = false;
    submitAndWait([this, paths] { return moveFiles(paths, "2 files"); }, [&](const MovedPaths&) { pruned = true; });
    EXPECT_TRUE(model->removals().lastOutcome()->moved.empty());
    EXPECT_EQ(model->removals().lastOutcome()->failed.size(), 2u);
    // The callback that prunes the lists is not called when nothing moved, so the screens keep
    // their entries.
    EXPECT_FALSE(pruned);
    EXPECT_EQ(soundsPlayed, 0);
}

TEST_F(RemovalRunnerTest, EmptyingAnEmptyTrashClearsAnOlderReceipt)
{
    model->removals().setLastOutcome(Trash::Outcome{{"/old"}, {}, "1 duplicate", 10, false, std::nullopt});
    ASSERT_TRUE(runner->emptyTrash());
    // True as soon as the call returns, before any event has been processed.
    EXPECT_TRUE(model->disk().isEmptyingTrash());
    ASSERT_TRUE(waitUntilIdle());
    // Nothing was there to delete, so the old receipt goes and no new one takes its place. With an
    // entry that could not be deleted there would be one.
    EXPECT_FALSE(model->removals().lastOutcome());
    EXPECT_EQ(soundsPlayed, 0);
}

// The older receipt goes the moment a new run starts: it is gone while the
// new run's progress shows, not only once the new receipt replaces it.
TEST_F(RemovalRunnerTest, ANewRunClearsTheOlderReceiptWhileItsProgressShows)
{
    auto paths = files("w", 2);
    auto gate = std::make_shared<Gate>();
    RemovalRun held;
    held.subject = "2 files";
    held.total = 2;
    held.work = [gate, paths](const Trash::Progress& progress) {
        gate->wait();
        return Trash::move(paths, {}, progress);
    };
    model->removals().setLastOutcome(Trash::Outcome{{"/old"}, {}, "1 duplicate", 10, false, std::nullopt});
    // Decided directly, without a preparation, so the run has started by the time this returns and
    // the next lines can look at it.
    ASSERT_TRUE(runner->decide(RemovalDecision::start(std::move(held))));
    ASSERT_TRUE(model->removals().progress());
    EXPECT_FALSE(model->removals().lastOutcome());
    // Lets anything already queued arrive, so the second check does not pass merely because no
    // event has been handled yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->removals().lastOutcome()) << "still gone while the run waits";
    gate->release();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->subject, "2 files");
}

// An emptying in which nothing could be deleted still ends with a receipt,
// so the user learns that the items stayed.
TEST_F(RemovalRunnerTest, EmptyingWithOnlyFailuresEndsWithAReceipt)
{
    trashEntry("kept", [&](const fs::path& p) { writeFile(p, 100, 1); });
    model->removals().setLastOutcome(std::nullopt);
    {
        // Asked to quit before the emptying reaches the entry: it stays.
        platform::TerminationSignals caught;
        // Must come after the handler is in place, or the signal would end the test program. raise
        // returns once the handler has run, so the request can be checked on the next line.
        std::raise(SIGTERM);
        ASSERT_TRUE(platform::terminationRequested());
        ASSERT_TRUE(runner->emptyTrash());
        ASSERT_TRUE(waitUntilIdle());
    }
    ASSERT_TRUE(model->removals().lastOutcome());
    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_TRUE(receipt.isPermanent);
    EXPECT_TRUE(receipt.moved.empty());
    ASSERT_EQ(receipt.failed.size(), 1u);
    EXPECT_EQ(receipt.failed.front().reason, Trash::kStoppedToQuit);
    // The subject counts what was deleted, not what was tried: one entry was there and none went.
    EXPECT_EQ(receipt.subject, "0 items");
    EXPECT_TRUE(fs::exists(fs::path(platform::homeTrashFilesFolder()) / "kept"));
}

// The program may end the moment the GUI thread hears a removal is over (a
// termination signal waits for just that), and what the system activity
// reports to ends with it. So every activity of the removal has ended by
// then. Each end is queued to the GUI thread as it happens, so it lands in
// order with the removal's own end.
TEST_F(RemovalRunnerTest, EveryActivityEndsBeforeTheRemovalIsReportedOver)
{
    // Shared, because the queued calls hold on to the list and may still be waiting when the code
    // that queued them has finished.
    auto order = std::make_shared<std::vector<std::string>>(); // GUI thread only
    // Puts the usual handlers back in its destructor, so they return even when a failed ASSERT
    // leaves the test early.
    struct Handlers {
        ~Handlers() { platform::installIdleInhibitor(); }
    } restore;
    // Each activity gets the same id. That is enough here, because the end handler notes that an
    // activity ended and not which one.
    platform::setActivityHandlers([](const std::string&) { return std::uint64_t{1}; },
                                  [order](std::uint64_t) {
                                      QMetaObject::invokeMethod(
                                          QCoreApplication::instance(),
                                          [order] { order->push_back("activity ended"); }, Qt::QueuedConnection);
                                  });
    // Noted directly when the signal arrives, while activity ends go through the event queue. An
    // activity that ended in time was therefore queued earlier and stands before it.
    QObject::connect(model.get(), &AppModel::isRemovingChanged, model.get(), [this, order] {
        if (!model->isRemoving())
            order->push_back("over");
    });

    struct Case {
        const char* name;
        std::function<bool()> begin;
    };
    // The run comes first and leaves two files in the Trash, which the emptying then has to
    // delete.
    const Case cases[] = {
        {"a run", [&] { return runner->decide(moveFiles(files("w", 2), "2 files")); }},
        {"an emptying", [&] { return runner->emptyTrash(); }},
    };
    for (const Case& c : cases) {
        order->clear();
        ASSERT_TRUE(c.begin()) << c.name;
        ASSERT_TRUE(waitUntil([&] { return std::find(order->begin(), order->end(), "over") != order->end(); }))
            << c.name;
        // Whatever the workers still had to say has landed.
        ASSERT_TRUE(waitUntil([] { return model::backgroundJobsRunning() == 0; })) << c.name;
        // Delivers an end that was queued late, so it shows up in the list instead of being
        // missed.
        QCoreApplication::processEvents();
        ASSERT_FALSE(order->empty()) << c.name;
        // Activity ended, over passes. Over, activity ended fails, because the last entry is then
        // the late one.
        EXPECT_EQ(order->back(), "over") << c.name << ": an activity ended after the removal was reported over";
        // Without this a removal that held no activity would pass, with over as its single entry.
        EXPECT_GE(order->size(), 2u) << c.name << ": the removal held no activity";
    }
}

TEST_F(RemovalRunnerTest, EmptyingSubjectKeepsBareDigitsInALocaleThatGroups)
{
    GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    // 1000 is the smallest count that a grouping locale writes with a separator, as 1,000, so
    // fewer entries would not show the difference.
    for (int i = 0; i < 1000; ++i)
        trashEntry("entry" + std::to_string(i), [](const fs::path& p) { writeText(p, "x"); });
    ASSERT_TRUE(runner->emptyTrash());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 1000u);
    EXPECT_EQ(model->removals().lastOutcome()->subject, "1000 items");
}

TEST_F(RemovalRunnerTest, EmptyingRemovesALinkToAFolderOutsideAndItsTargetSurvives)
{
    const fs::path outside = home() / "Precious";
    writeFile(outside / "thesis.pdf", 5000, 1);
    // The entry in the Trash is the link itself. Following it while deleting would empty the
    // folder it points to.
    trashEntry("link-to-precious", [&](const fs::path& p) { fs::create_directory_symlink(outside, p); });
    // An ordinary folder beside the link, so the test also shows that real contents are deleted
    // and that the link counts as one item of two.
    trashEntry("old-folder", [&](const fs::path& p) { writeFile(p / "a", 100, 1); });

    ASSERT_TRUE(runner->emptyTrash());
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(model->removals().lastOutcome());
    const auto& receipt = *model->removals().lastOutcome();
    EXPECT_TRUE(receipt.isPermanent);
    EXPECT_EQ(receipt.subject, "2 items");
    EXPECT_TRUE(receipt.failed.empty());
    // Asks about the link itself. A plain exists would follow it and answer for the target
    // instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(platform::homeTrashFilesFolder()) / "link-to-precious")));
    EXPECT_TRUE(fs::exists(outside / "thesis.pdf"));
    // Checked through trash-list too, so the info records have to be gone along with the files.
    EXPECT_TRUE(trashList().empty());
}

TEST(CountedNoun, OneIsSingularEverythingElsePlural)
{
    // Zero takes the plural, which the receipt of an emptying without any deletion relies on.
    EXPECT_EQ(countedNoun(0, "item"), "0 items");
    EXPECT_EQ(countedNoun(1, "item"), "1 item");
    EXPECT_EQ(countedNoun(12, "duplicate"), "12 duplicates");
}

} // namespace
