// The three secondary measurements of the model: developer caches,
// duplicates and applications. Each start resets the job's own state,
// replaces its engine (telling a running one to stop), raises the job's
// generation and waits for the engine off the GUI thread; progress and the
// result are applied only while that generation is still current.
#include "model/app_model.h"

#include "model/jobs/engine_waiter.h"
#include "model/jobs/job_selections.h"
#include "model/settings_store.h"
#include "platform/xdg_paths.h"

#include <QPointer>

namespace corvalinth {

namespace {

constexpr int kNodeModulesEntryBudget = 50'000;

template <typename Engine>
void tellToStop(const std::shared_ptr<Engine>& engine)
{
    if (engine)
        engine->cancel();
}

} // namespace

void AppModel::measureJunk(bool deep)
{
    tellToStop(junkScanner_);
    setJunkScanIsDeep(deep);
    setJunkState(ScanState::scanning());
    setJunkStatus("");
    // The previous results stay on screen until the new ones arrive.
    setSelectedJunk({});
    setSelectedNodeModules({});
    auto engine = std::make_shared<DevJunkScanner>(platform::homeFolder(), kNodeModulesEntryBudget);
    setJunkScanner(engine);
    const quint64 generation = advanceJunkGeneration();

    auto relay = jobRelay_;
    auto future = engine->scan(deep, [relay, this, generation](const std::string& status) {
        relay->post([this, generation, status] {
            if (junkGeneration_ == generation)
                setJunkStatus(status);
        });
    });
    awaitEngineResult(engine, std::move(future), relay, [this, generation](DevJunkScanner::Results results) {
        if (junkGeneration_ != generation)
            return;
        const JunkPreselection ticks = junkPreselection(results, SettingsStore::preselectSafeJunk());
        setJunk(std::move(results));
        setJunkState(ScanState::done());
        setJunkMeasuredOnce(true);
        setJunkStatus("");
        setSelectedJunk(ticks.findings);
        setSelectedNodeModules(ticks.nodeModules);
    });
}

void AppModel::findDuplicates()
{
    if (!root_) {
        setDuplicateState(ScanState::failed(QStringLiteral("Scan a folder first.")));
        return;
    }
    tellToStop(duplicateFinder_);
    setDuplicateState(ScanState::scanning());
    setDuplicateGroups({});
    setSelectedDuplicates({});
    setDuplicateProgress(DuplicateProgress{});
    auto engine = DuplicateFinder::create();
    setDuplicateFinder(engine);
    const std::int64_t minimumSize = duplicateMinimumSize_;
    const quint64 generation = advanceDuplicateGeneration();

    // The comparison keeps the tree alive for as long as it reads it.
    auto tree = std::const_pointer_cast<FileTree>(root_.tree());
    auto relay = jobRelay_;
    auto future = engine->find(tree, root_.node(), minimumSize, [relay, this, generation](const DuplicateProgress& p) {
        relay->post([this, generation, p] {
            if (duplicateGeneration_ == generation)
                setDuplicateProgress(p);
        });
    });
    awaitEngineResult(engine, std::move(future), relay, [this, generation](std::vector<DuplicateGroup> groups) {
        if (duplicateGeneration_ != generation)
            return;
        // Nothing is ticked in advance.
        setDuplicateGroups(std::move(groups));
        setDuplicateState(ScanState::done());
    });
}

void AppModel::scanApps()
{
    tellToStop(appInventory_);
    setAppsProgress(AppScanProgress{});
    setAppsState(ScanState::scanning());
    setSelectedLeftovers({});
    setSelectedUnclaimed({});
    std::shared_ptr<AppInventory> engine(AppInventory::makeDefault().release());
    setAppInventory(engine);
    const quint64 generation = advanceAppsGeneration();

    auto relay = jobRelay_;
    auto future = engine->scan([relay, this, generation](const AppScanProgress& p) {
        relay->post([this, generation, p] {
            if (appsGeneration_ == generation)
                setAppsProgress(p);
        });
    });
    awaitEngineResult(engine, std::move(future), relay, [this, generation](AppInventory::Inventory inventory) {
        if (appsGeneration_ != generation)
            return;
        // Support items are ticked only when one application's detail opens.
        setApps(std::move(inventory.apps));
        setLeftovers(std::move(inventory.leftovers));
        setUnclaimed(std::move(inventory.unclaimed));
        setAppSearchWasComplete(inventory.searchedEverywhere);
        setAppIcons(std::move(inventory.icons));
        setAppsState(ScanState::done());
        setAppsMeasuredOnce(true);
        setAppsProgress(AppScanProgress{});
    });
}

void AppModel::cancelJunkScan()
{
    advanceJunkGeneration();
    tellToStop(junkScanner_);
    setJunkScanner(nullptr);
    setJunkState(ScanState::idle());
    setJunkStatus("");
}

void AppModel::cancelDuplicates()
{
    advanceDuplicateGeneration();
    tellToStop(duplicateFinder_);
    setDuplicateFinder(nullptr);
    setDuplicateState(ScanState::idle());
    setDuplicateProgress(DuplicateProgress{});
}

void AppModel::cancelAppScan()
{
    advanceAppsGeneration();
    tellToStop(appInventory_);
    setAppInventory(nullptr);
    setAppsState(ScanState::idle());
    setAppsProgress(AppScanProgress{});
}

void AppModel::selectSafeDuplicates()
{
    setSelectedDuplicates(safeDuplicateSelection(duplicateGroups_));
}

bool AppModel::isMeasuringAnything() const
{
    return junkState_.isScanning() || duplicateState_.isScanning() || appsState_.isScanning();
}

bool AppModel::canRescanJunk() const
{
    return corvalinth::canRescanJunk(junkState_.isScanning(), junkState_.isDone(), junk_);
}

bool AppModel::canFindDuplicates() const
{
    return static_cast<bool>(root_) && !duplicateState_.isScanning() && !duplicateState_.isDone();
}

qint64 AppModel::selectedJunkBytes() const
{
    return corvalinth::selectedJunkBytes(junk_, selectedJunk_, selectedNodeModules_);
}

} // namespace corvalinth
