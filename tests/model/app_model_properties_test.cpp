// Every stored property of the model and of the concerns it owns notifies by
// its rule: "on change" properties stay silent when set to the value they
// hold, the others notify on every set; a different value notifies exactly
// once, and only its own readers.
#include "tests/model/model_test_support.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

// What a row expects when the property is set to the value it already holds: onChange expects no
// signal, always expects one. A different value is expected to signal once under either rule, so
// the rule decides just the two same-value checks made for a row.
enum class Rule { onChange, always };

// One stored property written as data. The name has to equal a key made by
// spiesOnStoredProperties, because the tests match rows and signals by that text alone. The
// setters take the model as an argument and capture nothing, so the table can be built without a
// model at hand.
struct Row {
    std::string name; // "disk" on the model itself, "part.name" for a property of one of its parts
    Rule rule;
    // Reads the value at the moment of the call, not when the table is built. The same function
    // can therefore run once on the starting value and again after setDifferent on the new one.
    std::function<void(AppModel&)> setSame;
    // The value must differ from what the property holds when its row is reached. Otherwise an
    // onChange property stays silent and the row fails.
    std::function<void(AppModel&)> setDifferent;
    // A permission, not a demand: a listed signal may come along with the set, but the test
    // doesn't fail if it stays away.
    std::set<std::string> alsoNotifies = {}; // stored properties an effect of the set changes too
};

// A tree of nothing but its root. Each call builds a separate tree, so a test that later compares
// against the node has to keep one result and use it again instead of calling twice.
NodeRef smallTree()
{
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/tmp/tree");
    return NodeRef(tree, root);
}

// Builds the name by turning the getter's own name into text and the setter by pasting "set" in
// front of the capitalised form, so a property needs both spellings. The expression for the
// different value is pasted into a lambda whose parameter is m, which is why table entries may
// read the model through m. It is worked out at each call.
#define ROW(rule, name, Name, different, ...)                                                                          \
    Row                                                                                                                \
    {                                                                                                                  \
#name, rule,                                                                                                   \
            [](AppModel & m) { m.set##Name(m.name()); }, [](AppModel & m) { m.set##Name(different); }, ##__VA_ARGS__   \
    }
// CHANGE(pane, Pane, Pane::Treemap) gives a row named "pane" that calls m.setPane(m.pane()) and
// then m.setPane(Pane::Treemap). The ## before __VA_ARGS__ drops the comma when no extra argument
// is given, and alsoNotifies then keeps its empty default.
#define CHANGE(name, Name, different, ...) ROW(Rule::onChange, name, Name, different, ##__VA_ARGS__)
#define ALWAYS(name, Name, different, ...) ROW(Rule::always, name, Name, different, ##__VA_ARGS__)
// A property of one of the model's parts (m.part().name()).
#define PART_ROW(rule, part, name, Name, different, ...)                                                               \
    Row                                                                                                                \
    {                                                                                                                  \
#part "." #name, rule,                                                                                         \
            [](AppModel                                                                                                \
               & m) { m.part().set##Name(m.part().name()); }, [](AppModel                                              \
                                                                 & m) { m.part().set##Name(different); },              \
                                                                                                       ##__VA_ARGS__   \
    }
// PART_CHANGE(disk, volume, ...) gets the name "disk.volume", because the neighbouring string
// literals join into one. The part before the dot has to match a prefix in owners().
#define PART_CHANGE(part, name, Name, different, ...)                                                                  \
    PART_ROW(Rule::onChange, part, name, Name, different, ##__VA_ARGS__)
#define PART_ALWAYS(part, name, Name, different, ...) PART_ROW(Rule::always, part, name, Name, different, ##__VA_ARGS__)

// The order of the entries matters to EachSetNotifiesByItsRule, which runs them one after another
// on a single model: each row starts from whatever the rows before it left behind.
std::vector<Row> rows()
{
    using S = std::vector<std::string>;
    using Set = std::set<std::string>;
    // A value with commas inside braces stands in extra parentheses, since the preprocessor splits
    // macro arguments at such commas; a call like DiskInfo(1, 2, ...) brings its own. Two entries
    // negate the current value instead of naming one. For search.isSearching that is needed
    // because the query and inCurrentFolder rows above it may have changed it, as their extra sets
    // say. Other values are picked against the starting state: the arrival window starts at day,
    // so its row sets week.
    return {
        PART_CHANGE(disk, volume, Volume, DiskInfo(1, 2, "Data", "/data")),
        PART_CHANGE(disk, hasFullDiskAccess, HasFullDiskAccess, !m.disk().hasFullDiskAccess()),
        PART_CHANGE(disk, blockedLocations, BlockedLocations, S{"/home/me/Documents"}),
        PART_CHANGE(disk, unmeasuredVolumes, UnmeasuredVolumes, S{"/mnt/usb"}),
        PART_ALWAYS(disk, trash, Trash, (Trash::Contents{3, 4096, false})),
        PART_CHANGE(disk, trashStamp, TrashStamp, (Trash::Stamp{1, 2})),
        PART_CHANGE(disk, trashGeneration, TrashGeneration, 7),
        PART_CHANGE(disk, isEmptyingTrash, IsEmptyingTrash, true),
        CHANGE(pane, Pane, Pane::Treemap),
        CHANGE(scanState, ScanState, ScanState::failed("Can't read /x")),
        ALWAYS(progress, Progress, (ScanProgress{5, 6, "/a", "/a", 0, 1.5})),
        ALWAYS(root, Root, smallTree()),
        CHANGE(scanRootPath, ScanRootPath, std::string("/elsewhere")),
        CHANGE(restoredFrom, RestoredFrom, QDateTime::fromSecsSinceEpoch(1'700'000'000)),
        CHANGE(restoredIsPartial, RestoredIsPartial, true),
        CHANGE(stalledPaths, StalledPaths, S{"/net/slow"}),
        CHANGE(unreadableCount, UnreadableCount, 3),
        CHANGE(lastScanWasPartial, LastScanWasPartial, true),
        CHANGE(scanGeneration, ScanGeneration, 9),
        ALWAYS(drillPath, DrillPath, std::vector<NodeRef>{smallTree()}),
        ALWAYS(selectedNode, SelectedNode, smallTree()),
        CHANGE(mapFilters, MapFilters, (MapFilterSet{MapFilter::media})),
        PART_ALWAYS(history, growth, Growth, (std::vector<GrowthEntry>{GrowthEntry{"/a", "a", 1, 2, true}})),
        PART_CHANGE(history, growthSince, GrowthSince, QDateTime::fromSecsSinceEpoch(1'700'000'000)),
        PART_CHANGE(history, growthCoverageDiffers, GrowthCoverageDiffers, true),
        PART_ALWAYS(history, arrivals, Arrivals, ArrivalReport()),
        PART_CHANGE(history, arrivalTotals, ArrivalTotals, (Arrivals{1, 2, 3, 1, 1, 1, 0})),
        PART_ALWAYS(history, arrivalFolders, ArrivalFolders, (std::vector<ArrivalRollup::Entry>{{"/a", "a", 1, 1}})),
        PART_CHANGE(history, arrivalWindow, ArrivalWindow, ArrivalWindow::week, {"history.arrivalFolders"}),
        PART_CHANGE(history, arrivalsAsOf, ArrivalsAsOf, QDateTime::fromSecsSinceEpoch(1'700'000'000)),
        PART_ALWAYS(history, restoredArrivalFiles, RestoredArrivalFiles, std::vector<ArrivalListing>{ArrivalListing{}}),
        PART_CHANGE(history, restoredArrivalCutoffs, RestoredArrivalCutoffs, ArrivalCutoffs::at(1000)),
        PART_CHANGE(search, query, Query, (SearchQuery{"report", 0, {}, false, std::nullopt}), {"search.isSearching"}),
        PART_CHANGE(search, inCurrentFolder, InCurrentFolder, true, {"search.results", "search.isSearching"}),
        PART_ALWAYS(search, results, Results, std::vector<SearchHit>{SearchHit{}}),
        PART_CHANGE(search, matchCount, MatchCount, 4),
        PART_CHANGE(search, matchBytes, MatchBytes, 5),
        PART_CHANGE(search, isSearching, IsSearching, !m.search().isSearching()),
        PART_CHANGE(search, focusRequests, FocusRequests, 1),
        PART_ALWAYS(duplicates, groups, Groups, std::vector<DuplicateGroup>{DuplicateGroup{}}),
        PART_CHANGE(duplicates, state, State, ScanState::scanning()),
        PART_ALWAYS(duplicates, progress, Progress, DuplicateProgress{}),
        PART_CHANGE(duplicates, selected, Selected, Set{"/a/copy"}),
        PART_CHANGE(duplicates, minimumSize, MinimumSize, 1),
        PART_CHANGE(duplicates, generation, Generation, 2),
        PART_ALWAYS(junk, results, Results, DevJunkScanner::Results{}),
        PART_CHANGE(junk, state, State, ScanState::done()),
        PART_CHANGE(junk, status, Status, std::string("Looking at caches")),
        PART_CHANGE(junk, selected, Selected, Set{"pip"}),
        PART_CHANGE(junk, selectedNodeModules, SelectedNodeModules, Set{"/p/node_modules"}),
        PART_CHANGE(junk, generation, Generation, 2),
        PART_CHANGE(junk, measuredOnce, MeasuredOnce, true),
        PART_CHANGE(junk, scanIsDeep, ScanIsDeep, true),
        PART_ALWAYS(apps, installed, Installed, std::vector<InstalledApp>{InstalledApp{}}),
        PART_ALWAYS(apps, leftovers, Leftovers, std::vector<Leftover>{Leftover{}}),
        PART_ALWAYS(apps, unclaimed, Unclaimed, std::vector<Leftover>{Leftover{}}),
        PART_CHANGE(apps, searchWasComplete, SearchWasComplete, false),
        PART_CHANGE(apps, icons, Icons, (std::map<std::string, std::string>{{"/app", "icon"}})),
        PART_CHANGE(apps, state, State, ScanState::scanning()),
        PART_CHANGE(apps, progress, Progress, (AppScanProgress{"Measuring", 1, 2, 3})),
        PART_CHANGE(apps, selectedLeftovers, SelectedLeftovers, Set{"/l"}),
        PART_CHANGE(apps, selectedUnclaimed, SelectedUnclaimed, Set{"/u"}),
        PART_CHANGE(apps, selectedSupportItems, SelectedSupportItems, Set{"/s"}),
        PART_CHANGE(apps, generation, Generation, 2),
        PART_CHANGE(apps, measuredOnce, MeasuredOnce, true),
        PART_ALWAYS(removals, lastOutcome, LastOutcome, Trash::Outcome{}),
        PART_CHANGE(removals, removingDesktopID, RemovingDesktopID, std::string("editor.desktop")),
        PART_ALWAYS(removals, progress, Progress, (RemovalProgress{1, 2, "a", "b"})),
        PART_CHANGE(removals, generation, Generation, 1),
        PART_CHANGE(removals, isPreparing, IsPreparing, true),
    };
}

// Signals of values derived from stored ones.
const std::set<std::string> kDerived = {
    "currentFolderChanged", "restoredItemCountChanged", "restoredScanNoticeChanged", "isRemovingChanged",
    "history.arrivalFilesChanged",
    // The measuring jobs', summary's and clean-up selections' figures.
    "isMeasuringAnythingChanged", "junk.canRescanChanged", "canFindDuplicatesChanged", "junk.selectedBytesChanged",
    "duplicates.reclaimableBytesChanged", "duplicates.safeBytesChanged", "apps.safeSupportBytesChanged",
    "apps.selectedLeftoverBytesChanged", "apps.selectedUnclaimedBytesChanged", "apps.selectedLeftoverLicencesChanged",
    "apps.selectedUnclaimedLicencesChanged", "reclaimableChanged", "diskReclaimableChanged", "diskBandsChanged"};

// The model and each of its parts, with the prefix their rows carry.
std::vector<std::pair<std::string, QObject*>> owners(AppModel& model)
{
    // The prefix ends in the dot that the row names carry, and is empty for the model itself. A
    // part that isn't listed here gets no spies and has its properties checked by neither walk, so
    // a new part belongs here as well as in the table. The pointers are good for as long as the
    // model lives.
    return {{"", &model},
            {"search.", &model.search()},
            {"disk.", &model.disk()},
            {"history.", &model.history()},
            {"duplicates.", &model.duplicates()},
            {"junk.", &model.junk()},
            {"apps.", &model.apps()},
            {"removals.", &model.removals()}};
}

// Finds the signals through Qt's meta-object instead of a list kept by hand, so a newly declared
// signal appears here by itself and then needs either a row or an entry in kDerived. Counting
// begins when the spies are made; what was emitted earlier is not in them.
std::map<std::string, std::unique_ptr<QSignalSpy>> spiesOnStoredProperties(AppModel& model)
{
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
    for (const auto& [prefix, owner] : owners(model)) {
        const QMetaObject* meta = owner->metaObject();
        // Starting at methodOffset leaves out what the class inherits, such as QObject's destroyed
        // and objectNameChanged, which have no rows.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // The prefix keeps equal signal names apart: generationChanged exists on duplicates,
            // junk, apps and removals, and without it they would share one key in the map.
            const std::string name = prefix + method.name().toStdString();
            // The meta-object lists slots and invokable methods beside signals, so the kind has to
            // be checked. Derived signals get no spy, which also means that a set may set them off
            // without failing the row.
            if (method.methodType() != QMetaMethod::Signal || kDerived.count(name))
                continue;
            // Cuts the length of "Changed" off the end to get the row name:
            // "history.arrivalWindowChanged" becomes "history.arrivalWindow". The ending itself
            // isn't checked, so stored signals have to follow that naming to match their rows. The
            // spies sit behind pointers because a QSignalSpy is a QObject and can be neither
            // copied nor moved.
            spies[name.substr(0, name.size() - std::string("Changed").size())] =
                std::make_unique<QSignalSpy>(owner, method);
        }
    }
    return spies;
}

class AppModelPropertyTest : public ModelTest {};

// Compares the table with what the meta-objects report, then walks the declared properties for the
// link to QML. Nothing is set here; the behaviour of the signals is left to
// EachSetNotifiesByItsRule.
TEST_F(AppModelPropertyTest, TheTableCoversEveryStoredPropertyAndQmlReadsThemThroughTheSameSignal)
{
    std::set<std::string> inTable;
    for (const Row& row : rows())
        inTable.insert(row.name);
    std::set<std::string> signalled;
    for (const auto& [name, spy] : spiesOnStoredProperties(*model))
        signalled.insert(name);
    // Equality works in both directions: a signal without a row fails, and so does a row whose
    // signal is gone, renamed or listed as derived.
    EXPECT_EQ(inTable, signalled);

    for (const auto& [prefix, owner] : owners(*model)) {
        const QMetaObject* meta = owner->metaObject();
        // Again just the properties the class declares itself; QObject's objectName lies below the
        // offset.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.isConstant())
                continue; // an owned object (the settings, a part), with signals of its own
            // An assertion rather than an expectation, because the next check asks for the notify
            // signal's name, and there would be none to compare.
            ASSERT_TRUE(property.hasNotifySignal()) << prefix << property.name();
            // Derived properties aren't filtered out in this loop, so they have to follow the
            // naming too. A property tied to some other signal would leave QML bindings stale
            // while the spies above still saw the expected one.
            EXPECT_EQ(property.notifySignal().name(), QByteArray(property.name()) + "Changed")
                << prefix << property.name();
        }
    }
}

// Each row goes through three sets: the value held, a different value, and then that new value
// once more. The model is not reset between rows.
TEST_F(AppModelPropertyTest, EachSetNotifiesByItsRule)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // New spies for each row, so what earlier rows emitted doesn't count against this one.
        auto spies = spiesOnStoredProperties(*model);
        // at() throws when the row has no matching signal, which ends the test there; the coverage
        // test is the one that lists such names.
        QSignalSpy& own = *spies.at(row.name);

        row.setSame(*model);
        EXPECT_EQ(own.count(), row.rule == Rule::always ? 1 : 0) << "setting the value it holds";
        // Clears the row's own spy and no other. The rest keep counting from the start of the row,
        // so the loop below also catches a foreign signal sent while the same value was set.
        own.clear();

        row.setDifferent(*model);
        EXPECT_EQ(own.count(), 1) << "setting a different value";
        // This is the "only its own readers" half of the rule. For search.query, a signal from
        // search.isSearching is let through, while one from search.results would fail.
        for (const auto& [name, spy] : spies) {
            if (name != row.name && !row.alsoNotifies.count(name)) {
                EXPECT_EQ(spy->count(), 0) << name << " was notified too";
            }
        }

        // The second same-value check runs against a value that was just stored. It catches a
        // setter that notifies correctly but doesn't keep the new value, or compares with
        // something other than what it holds.
        own.clear();
        row.setSame(*model);
        EXPECT_EQ(own.count(), row.rule == Rule::always ? 1 : 0) << "setting the new value again";
    }
}

// The table covers setting these counters directly; this test covers the advance calls, which have
// to store the next number, return it and notify in one go.
TEST_F(AppModelPropertyTest, GenerationCountersGrowByOneAndNotifyEachTime)
{
    AppModel& m = *model;
    // Four of the six entries use the same signal text and are told apart by their owner, so
    // signal and owner have to be given together. The lambdas capture m by reference and are used
    // only within this test.
    const struct {
        const char* signal;
        QObject* owner;
        std::function<quint64()> advance;
        std::function<quint64()> read;
    } counters[] = {
        {SIGNAL(trashGenerationChanged()), &m.disk(), [&] { return m.disk().advanceTrashGeneration(); },
         [&] { return m.disk().trashGeneration(); }},
        {SIGNAL(scanGenerationChanged()), &m, [&] { return m.advanceScanGeneration(); },
         [&] { return m.scanGeneration(); }},
        {SIGNAL(generationChanged()), &m.duplicates(), [&] { return m.duplicates().advanceGeneration(); },
         [&] { return m.duplicates().generation(); }},
        {SIGNAL(generationChanged()), &m.junk(), [&] { return m.junk().advanceGeneration(); },
         [&] { return m.junk().generation(); }},
        {SIGNAL(generationChanged()), &m.apps(), [&] { return m.apps().advanceGeneration(); },
         [&] { return m.apps().generation(); }},
        {SIGNAL(generationChanged()), &m.removals(), [&] { return m.removals().advanceGeneration(); },
         [&] { return m.removals().generation(); }},
    };
    for (const auto& c : counters) {
        // The class name goes into the trace because generationChanged() alone would not say which
        // counter failed.
        SCOPED_TRACE(std::string(c.owner->metaObject()->className()) + c.signal);
        // Every counter has to be untouched at this point. The fixed results 1 and 2 below rest on
        // it, and it also shows that advancing one counter left those later in the list alone.
        EXPECT_EQ(c.read(), 0u);
        QSignalSpy spy(c.owner, c.signal);
        // advance returns the number after the step, not before it: the first call on 0 gives 1
        // and the second gives 2, with one signal for each.
        EXPECT_EQ(c.advance(), 1u);
        EXPECT_EQ(c.advance(), 2u);
        EXPECT_EQ(c.read(), 2u);
        EXPECT_EQ(spy.count(), 2);
    }
}

// Rows in the table lean on several of these values. Pane::Treemap, ArrivalWindow::week and a
// false searchWasComplete count as different only because the model starts with Overview, day and
// true, so a changed default may need another value in its row.
TEST_F(AppModelPropertyTest, StartsFromTheDocumentedState)
{
    EXPECT_EQ(model->pane(), Pane::Overview);
    EXPECT_TRUE(model->scanState().isIdle());
    // A NodeRef tests false while no tree is set.
    EXPECT_FALSE(model->root());
    EXPECT_EQ(model->scanRootPath(), home().string());
    EXPECT_EQ(model->history().arrivalWindow(), ArrivalWindow::day);
    EXPECT_TRUE(model->search().query().isEmpty());
    EXPECT_FALSE(model->search().inCurrentFolder());
    EXPECT_FALSE(model->search().isSearching());
    // Before anything was measured both completeness flags read true.
    EXPECT_TRUE(model->apps().searchWasComplete());
    EXPECT_TRUE(model->junk().results().nodeModulesSearchWasComplete);
    EXPECT_TRUE(model->disk().hasFullDiskAccess());
    EXPECT_FALSE(model->isRemoving());
    EXPECT_FALSE(model->disk().isMonitoring());
    EXPECT_EQ(model->restoredItemCount(), 0);
    // Qt treats a null and an empty QString as equal, so either passes here.
    EXPECT_EQ(model->restoredScanNotice(), QString());
}

// A derived value is re-worked when a value it is made of changes, and
// notifies only when its own value turns: a removal's progress ticking on
// does not announce isRemoving again, a Trash measured again to the same
// contents leaves the summary alone.
TEST_F(AppModelPropertyTest, DerivedValuesFollowWhatTheyAreMadeOfAndNotifyOnlyWhenTheyTurn)
{
    // One model goes through all the steps, and each builds on the state the earlier ones left.
    // The second job measuring, for instance, changes nothing only because the first is still
    // running, so steps can't be reordered or removed freely.
    AppModel& m = *model;
    DuplicateGroup group;
    group.id = "g";
    group.size = 1000;
    auto copy = [](const char* path) {
        DuplicateFile file;
        file.path = path;
        file.name = "one";
        file.allocated = 4096;
        return file;
    };
    // Two files of the same name in different folders. The expected sum is taken from the group's
    // own reclaimableBytes() further down, so no byte figure for it is written into the test.
    group.files = {copy("/a/one"), copy("/b/one")};
    // Kept in a variable because the first steps compare currentFolder() with this very node.
    const NodeRef tree = smallTree();
    // A step runs act, counts how often the signal came from owner, and then asks holds whether
    // the derived value is right. Steps with 0 notifications matter as much as the others: they
    // prove that an input was set without its derived value being announced again.
    const struct Step {
        const char* what;
        QObject* owner;
        const char* signal;
        std::function<void()> act;
        int notifications;
        std::function<bool()> holds;
    } steps[] = {
        {"a tree arrives", &m, SIGNAL(currentFolderChanged()), [&] { m.setRoot(tree); }, 1,
         [&] { return m.currentFolder() == tree; }},
        {"selecting a node is no input of the current folder", &m, SIGNAL(currentFolderChanged()),
         [&] { m.setSelectedNode(tree); }, 0, [&] { return m.currentFolder() == tree; }},
        {"duplicates can be looked for once there is a tree", &m, SIGNAL(canFindDuplicatesChanged()),
         [&] { m.duplicates().setProgress(DuplicateProgress{}); }, 0, [&] { return m.canFindDuplicates(); }},
        {"not once they were found", &m, SIGNAL(canFindDuplicatesChanged()),
         [&] { m.duplicates().setState(ScanState::done()); }, 1, [&] { return !m.canFindDuplicates(); }},
        {"one job measuring", &m, SIGNAL(isMeasuringAnythingChanged()),
         [&] { m.junk().setState(ScanState::scanning()); }, 1, [&] { return m.isMeasuringAnything(); }},
        {"a second job measuring changes nothing", &m, SIGNAL(isMeasuringAnythingChanged()),
         [&] { m.apps().setState(ScanState::scanning()); }, 0, [&] { return m.isMeasuringAnything(); }},
        {"a removal starts", &m, SIGNAL(isRemovingChanged()),
         [&] {
             // Going from no progress to some progress is what turns isRemoving.
             m.removals().setProgress(RemovalProgress{0, 2, "a", "b"});
         },
         1, [&] { return m.isRemoving(); }},
        {"its progress ticks on", &m, SIGNAL(isRemovingChanged()),
         [&] {
             // The first number moves from 0 to 1, so the stored progress really differs, yet
             // isRemoving was true before and stays true.
             m.removals().setProgress(RemovalProgress{1, 2, "a", "b"});
         },
         0, [&] { return m.isRemoving(); }},
        {"the Trash is measured", &m, SIGNAL(reclaimableChanged()),
         [&] {
             // The closing 7 comes back as the last argument of the volume two steps on, where the
             // Trash counts towards the bands. The step after that gives a volume ending in 8, and
             // the bands and the disk's total drop to nothing.
             m.disk().setTrash(Trash::Contents{3, 4096, false, 7});
         },
         1,
         [&] {
             // Adding the three bands checks the amount without saying which one the Trash belongs
             // to; the bands step below does that by expecting 4096 under safe.
             return m.reclaimable().source("trash")->review + m.reclaimable().source("trash")->safe
                        + m.reclaimable().source("trash")->rebuilds
                    == 4096;
         }},
        {"and measured again to the same contents", &m, SIGNAL(reclaimableChanged()),
         [&] {
             // trash notifies on every set, as its row in the table says, so the disk part does
             // signal here. The summary built from it has to compare its own result and stay
             // silent.
             m.disk().setTrash(Trash::Contents{3, 4096, false, 7});
         },
         0, [] { return true; }},
        {"a volume of another size moves the bands", &m, SIGNAL(diskBandsChanged()),
         [&] { m.disk().setVolume(DiskInfo(100'000, 50'000, "Data", "/data", 7)); }, 1,
         [&] { return m.diskBands() == diskBands(m.reclaimable(), 50'000) && m.diskBands().safe == 4096; }},
        {"another disk takes the Trash out of the bands", &m, SIGNAL(diskBandsChanged()),
         [&] { m.disk().setVolume(DiskInfo(100'000, 50'000, "Stick", "/media/stick", 8)); }, 1,
         [&] { return m.diskBands() == DiskBands{} && m.diskReclaimable().total() == 0; }},
        {"duplicate groups give their sum", &m.duplicates(), SIGNAL(reclaimableBytesChanged()),
         [&] { m.duplicates().setGroups({group}); }, 1,
         [&] { return m.duplicates().reclaimableBytes() == group.reclaimableBytes(); }},
        {"the same groups again", &m.duplicates(), SIGNAL(reclaimableBytesChanged()),
         [&] { m.duplicates().setGroups({group}); }, 0, [] { return true; }},
        {"a partial restored tree says how much it holds", &m, SIGNAL(restoredScanNoticeChanged()),
         [&] { m.setRestoredIsPartial(true); }, 1, [&] { return !m.restoredScanNotice().isEmpty(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Made just before act, so signals from earlier steps aren't counted.
        QSignalSpy spy(step.owner, step.signal);
        step.act();
        // Read straight after the call without running the event loop, so the derived signal has
        // to be sent from within the setter.
        EXPECT_EQ(spy.count(), step.notifications);
        EXPECT_TRUE(step.holds());
    }
}

// Turns the sources on one at a time and clears each before relying on the next, so that every
// true can come from a single source.
TEST_F(AppModelPropertyTest, IsRemovingFollowsEachOfItsThreeSources)
{
    QSignalSpy spy(model.get(), &AppModel::isRemovingChanged);
    model->removals().setProgress(RemovalProgress{0, 2, "a", "b"});
    EXPECT_TRUE(model->isRemoving());
    // Without this, the check after the desktop ID is set would pass on the progress alone.
    model->removals().setProgress(std::nullopt);
    model->removals().setRemovingDesktopID(std::string("editor.desktop"));
    EXPECT_TRUE(model->isRemoving());
    model->removals().setRemovingDesktopID(std::nullopt);
    model->disk().setIsEmptyingTrash(true);
    EXPECT_TRUE(model->isRemoving());
    model->disk().setIsEmptyingTrash(false);
    EXPECT_FALSE(model->isRemoving());
    // Three sources going on and off make six turns of the value: true, false, true, false, true,
    // false.
    EXPECT_GE(spy.count(), 6);
}

} // namespace
