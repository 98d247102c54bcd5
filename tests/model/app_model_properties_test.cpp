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
using namespace corvalinth::testing;

namespace {

enum class Rule { onChange, always };

struct Row {
    std::string name; // "disk" on the model itself, "search.query" on an owned concern
    Rule rule;
    std::function<void(AppModel&)> setSame;
    std::function<void(AppModel&)> setDifferent;
    std::set<std::string> alsoNotifies = {}; // stored properties an effect of the set changes too
};

NodeRef smallTree()
{
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* root = arena.makeRoot("/tmp/tree");
    return NodeRef(tree, root);
}

#define ROW(rule, name, Name, different, ...)                                                                          \
    Row                                                                                                                \
    {                                                                                                                  \
#name, rule,                                                                                                   \
            [](AppModel & m) { m.set##Name(m.name()); }, [](AppModel & m) { m.set##Name(different); }, ##__VA_ARGS__   \
    }
#define CHANGE(name, Name, different, ...) ROW(Rule::onChange, name, Name, different, ##__VA_ARGS__)
#define ALWAYS(name, Name, different, ...) ROW(Rule::always, name, Name, different, ##__VA_ARGS__)
#define OWNED_ROW(rule, owner, name, Name, different, ...)                                                             \
    Row                                                                                                                \
    {                                                                                                                  \
#owner "." #name, rule,                                                                                        \
            [](AppModel                                                                                                \
               & m) { m.owner().set##Name(m.owner().name()); },                                                        \
                                                             [](AppModel                                               \
                                                                & m) { m.owner().set##Name(different); },              \
                                                                                                       ##__VA_ARGS__   \
    }
#define OWNED_CHANGE(owner, name, Name, different, ...)                                                                \
    OWNED_ROW(Rule::onChange, owner, name, Name, different, ##__VA_ARGS__)
#define OWNED_ALWAYS(owner, name, Name, different, ...)                                                                \
    OWNED_ROW(Rule::always, owner, name, Name, different, ##__VA_ARGS__)

std::vector<Row> rows()
{
    using S = std::vector<std::string>;
    using Set = std::set<std::string>;
    return {
        OWNED_CHANGE(disk, volume, Volume, DiskInfo(1, 2, "Data", "/data")),
        OWNED_CHANGE(disk, hasFullDiskAccess, HasFullDiskAccess, !m.disk().hasFullDiskAccess()),
        OWNED_CHANGE(disk, blockedLocations, BlockedLocations, S{"/home/me/Documents"}),
        OWNED_CHANGE(disk, unmeasuredVolumes, UnmeasuredVolumes, S{"/mnt/usb"}),
        OWNED_ALWAYS(disk, trash, Trash, (Trash::Contents{3, 4096, false})),
        OWNED_CHANGE(disk, trashStamp, TrashStamp, (Trash::Stamp{1, 2})),
        OWNED_CHANGE(disk, trashGeneration, TrashGeneration, 7),
        OWNED_CHANGE(disk, isEmptyingTrash, IsEmptyingTrash, true),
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
        ALWAYS(scanner, Scanner, std::make_shared<Scanner>(1, 12.0)),
        ALWAYS(drillPath, DrillPath, std::vector<NodeRef>{smallTree()}),
        ALWAYS(selectedNode, SelectedNode, smallTree()),
        CHANGE(mapFilters, MapFilters, (MapFilterSet{MapFilter::media})),
        OWNED_ALWAYS(history, growth, Growth, (std::vector<GrowthEntry>{GrowthEntry{"/a", "a", 1, 2, true}})),
        OWNED_CHANGE(history, growthSince, GrowthSince, QDateTime::fromSecsSinceEpoch(1'700'000'000)),
        OWNED_CHANGE(history, growthCoverageDiffers, GrowthCoverageDiffers, true),
        OWNED_ALWAYS(history, arrivals, Arrivals, ArrivalReport()),
        OWNED_CHANGE(history, arrivalTotals, ArrivalTotals, (Arrivals{1, 2, 3, 1, 1, 1, 0})),
        OWNED_ALWAYS(history, arrivalFolders, ArrivalFolders, (std::vector<ArrivalRollup::Entry>{{"/a", "a", 1, 1}})),
        OWNED_CHANGE(history, arrivalWindow, ArrivalWindow, ArrivalWindow::week, {"history.arrivalFolders"}),
        OWNED_CHANGE(history, arrivalsAsOf, ArrivalsAsOf, QDateTime::fromSecsSinceEpoch(1'700'000'000)),
        OWNED_ALWAYS(history, restoredArrivalFiles, RestoredArrivalFiles,
                     std::vector<ArrivalListing>{ArrivalListing{}}),
        OWNED_CHANGE(history, restoredArrivalCutoffs, RestoredArrivalCutoffs, ArrivalCutoffs::at(1000)),
        OWNED_CHANGE(search, query, Query, (SearchQuery{"report", 0, {}, false, std::nullopt}), {"search.isSearching"}),
        OWNED_CHANGE(search, inCurrentFolder, InCurrentFolder, true, {"search.results", "search.isSearching"}),
        OWNED_ALWAYS(search, results, Results, std::vector<SearchHit>{SearchHit{}}),
        OWNED_CHANGE(search, matchCount, MatchCount, 4),
        OWNED_CHANGE(search, matchBytes, MatchBytes, 5),
        OWNED_CHANGE(search, isSearching, IsSearching, !m.search().isSearching()),
        OWNED_CHANGE(search, focusRequests, FocusRequests, 1),
        ALWAYS(duplicateGroups, DuplicateGroups, std::vector<DuplicateGroup>{DuplicateGroup{}}),
        CHANGE(duplicateState, DuplicateState, ScanState::scanning()),
        ALWAYS(duplicateProgress, DuplicateProgress, DuplicateProgress{}),
        CHANGE(selectedDuplicates, SelectedDuplicates, Set{"/a/copy"}),
        ALWAYS(duplicateFinder, DuplicateFinder, DuplicateFinder::create()),
        CHANGE(duplicateGeneration, DuplicateGeneration, 2),
        ALWAYS(junk, Junk, DevJunkScanner::Results{}),
        CHANGE(junkState, JunkState, ScanState::done()),
        CHANGE(junkStatus, JunkStatus, std::string("Looking at caches")),
        CHANGE(selectedJunk, SelectedJunk, Set{"pip"}),
        CHANGE(selectedNodeModules, SelectedNodeModules, Set{"/p/node_modules"}),
        ALWAYS(junkScanner, JunkScanner, std::make_shared<DevJunkScanner>("/tmp")),
        CHANGE(junkGeneration, JunkGeneration, 2),
        CHANGE(junkMeasuredOnce, JunkMeasuredOnce, true),
        CHANGE(junkScanIsDeep, JunkScanIsDeep, true),
        ALWAYS(apps, Apps, std::vector<InstalledApp>{InstalledApp{}}),
        ALWAYS(leftovers, Leftovers, std::vector<Leftover>{Leftover{}}),
        ALWAYS(unclaimed, Unclaimed, std::vector<Leftover>{Leftover{}}),
        CHANGE(appSearchWasComplete, AppSearchWasComplete, false),
        CHANGE(appIcons, AppIcons, (std::map<std::string, std::string>{{"/app", "icon"}})),
        CHANGE(appsState, AppsState, ScanState::scanning()),
        CHANGE(appsProgress, AppsProgress, (AppScanProgress{"Measuring", 1, 2, 3})),
        CHANGE(selectedLeftovers, SelectedLeftovers, Set{"/l"}),
        CHANGE(selectedUnclaimed, SelectedUnclaimed, Set{"/u"}),
        CHANGE(selectedSupportItems, SelectedSupportItems, Set{"/s"}),
        ALWAYS(appInventory, AppInventory, std::shared_ptr<AppInventory>(AppInventory::makeDefault())),
        CHANGE(appsGeneration, AppsGeneration, 2),
        CHANGE(appsMeasuredOnce, AppsMeasuredOnce, true),
        ALWAYS(lastOutcome, LastOutcome, Trash::Outcome{}),
        CHANGE(removingAppID, RemovingAppID, std::string("/opt/app")),
        ALWAYS(removalProgress, RemovalProgress, (RemovalProgress{1, 2, "a", "b"})),
        CHANGE(removalGeneration, RemovalGeneration, 1),
        CHANGE(removalIsPreparing, RemovalIsPreparing, true),
    };
}

// Signals of values derived from stored ones.
const std::set<std::string> kDerived = {
    "currentFolderChanged", "restoredItemCountChanged", "restoredScanNoticeChanged", "isRemovingChanged",
    "arrivalFilesChanged",
    // The measuring jobs', summary's and clean-up selections' figures.
    "isMeasuringAnythingChanged", "canRescanJunkChanged", "canFindDuplicatesChanged", "selectedJunkBytesChanged",
    "duplicateReclaimableBytesChanged", "duplicateSafeBytesChanged", "safeAppSupportBytesChanged",
    "selectedLeftoverBytesChanged", "selectedUnclaimedBytesChanged", "selectedLeftoverLicencesChanged",
    "selectedUnclaimedLicencesChanged", "reclaimableChanged", "diskBandsChanged"};

// The model and the concerns it owns, each with the prefix its rows carry.
std::vector<std::pair<std::string, QObject*>> stateObjects(AppModel& model)
{
    return {{"", &model}, {"search.", &model.search()}, {"disk.", &model.disk()}, {"history.", &model.history()}};
}

std::map<std::string, std::unique_ptr<QSignalSpy>> spiesOnStoredProperties(AppModel& model)
{
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
    for (const auto& [prefix, object] : stateObjects(model)) {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            const std::string name = method.name().toStdString();
            if (method.methodType() != QMetaMethod::Signal || kDerived.count(name))
                continue;
            spies[prefix + name.substr(0, name.size() - std::string("Changed").size())] =
                std::make_unique<QSignalSpy>(object, method);
        }
    }
    return spies;
}

class AppModelPropertyTest : public ModelTest {};

TEST_F(AppModelPropertyTest, TheTableCoversEveryStoredPropertyAndQmlReadsThemThroughTheSameSignal)
{
    std::set<std::string> inTable;
    for (const Row& row : rows())
        inTable.insert(row.name);
    std::set<std::string> signalled;
    for (const auto& [name, spy] : spiesOnStoredProperties(*model))
        signalled.insert(name);
    EXPECT_EQ(inTable, signalled);

    for (const auto& [prefix, object] : stateObjects(*model)) {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.isConstant())
                continue; // an owned object (the settings, a concern), with signals of its own
            ASSERT_TRUE(property.hasNotifySignal()) << prefix << property.name();
            EXPECT_EQ(property.notifySignal().name(), QByteArray(property.name()) + "Changed")
                << prefix << property.name();
        }
    }
}

TEST_F(AppModelPropertyTest, EachSetNotifiesByItsRule)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        auto spies = spiesOnStoredProperties(*model);
        QSignalSpy& own = *spies.at(row.name);

        row.setSame(*model);
        EXPECT_EQ(own.count(), row.rule == Rule::always ? 1 : 0) << "setting the value it holds";
        own.clear();

        row.setDifferent(*model);
        EXPECT_EQ(own.count(), 1) << "setting a different value";
        for (const auto& [name, spy] : spies) {
            if (name != row.name && !row.alsoNotifies.count(name)) {
                EXPECT_EQ(spy->count(), 0) << name << " was notified too";
            }
        }

        own.clear();
        row.setSame(*model);
        EXPECT_EQ(own.count(), row.rule == Rule::always ? 1 : 0) << "setting the new value again";
    }
}

TEST_F(AppModelPropertyTest, GenerationCountersGrowByOneAndNotifyEachTime)
{
    struct Counter {
        const char* signal;
        std::function<QObject&(AppModel&)> owner;
        std::function<quint64(AppModel&)> advance;
        std::function<quint64(AppModel&)> read;
    };
#define COUNTER(owner, name, Name)                                                                                     \
    Counter                                                                                                            \
    {                                                                                                                  \
        SIGNAL(name##Changed()), [](AppModel& m) -> QObject& { return owner; },                                        \
            [](AppModel& m) { return owner.advance##Name(); }, [](AppModel& m) { return owner.name(); }                \
    }
    const Counter counters[] = {
        COUNTER(m.disk(), trashGeneration, TrashGeneration),  COUNTER(m, scanGeneration, ScanGeneration),
        COUNTER(m, duplicateGeneration, DuplicateGeneration), COUNTER(m, junkGeneration, JunkGeneration),
        COUNTER(m, appsGeneration, AppsGeneration),           COUNTER(m, removalGeneration, RemovalGeneration),
    };
#undef COUNTER
    for (const auto& c : counters) {
        SCOPED_TRACE(c.signal);
        EXPECT_EQ(c.read(*model), 0u);
        QSignalSpy spy(&c.owner(*model), c.signal);
        EXPECT_EQ(c.advance(*model), 1u);
        EXPECT_EQ(c.advance(*model), 2u);
        EXPECT_EQ(c.read(*model), 2u);
        EXPECT_EQ(spy.count(), 2);
    }
}

TEST_F(AppModelPropertyTest, StartsFromTheDocumentedState)
{
    EXPECT_EQ(model->pane(), Pane::Overview);
    EXPECT_TRUE(model->scanState().isIdle());
    EXPECT_FALSE(model->root());
    EXPECT_EQ(model->scanRootPath(), home().string());
    EXPECT_EQ(model->history().arrivalWindow(), ArrivalWindow::day);
    EXPECT_TRUE(model->search().query().isEmpty());
    EXPECT_FALSE(model->search().inCurrentFolder());
    EXPECT_FALSE(model->search().isSearching());
    // Before anything was measured both completeness flags read true.
    EXPECT_TRUE(model->appSearchWasComplete());
    EXPECT_TRUE(model->junk().nodeModulesSearchWasComplete);
    EXPECT_TRUE(model->disk().hasFullDiskAccess());
    EXPECT_FALSE(model->isRemoving());
    EXPECT_FALSE(model->disk().isMonitoring());
    EXPECT_EQ(model->restoredItemCount(), 0);
    EXPECT_EQ(model->restoredScanNotice(), QString());
}

TEST_F(AppModelPropertyTest, IsRemovingFollowsEachOfItsThreeSources)
{
    QSignalSpy spy(model.get(), &AppModel::isRemovingChanged);
    model->setRemovalProgress(RemovalProgress{0, 2, "a", "b"});
    EXPECT_TRUE(model->isRemoving());
    model->setRemovalProgress(std::nullopt);
    model->setRemovingAppID(std::string("/opt/x"));
    EXPECT_TRUE(model->isRemoving());
    model->setRemovingAppID(std::nullopt);
    model->disk().setIsEmptyingTrash(true);
    EXPECT_TRUE(model->isRemoving());
    model->disk().setIsEmptyingTrash(false);
    EXPECT_FALSE(model->isRemoving());
    EXPECT_GE(spy.count(), 6);
}

} // namespace
