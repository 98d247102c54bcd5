// The three secondary measurements of the model: developer caches,
// duplicates and applications. Each start resets the job's own state,
// replaces its engine (telling a running one to stop), raises the job's
// generation and waits for the engine off the GUI thread; progress and the
// result are applied only while that generation is still current.
#include "model/app_model.h"

#include "model/jobs/engine_waiter.h"
#include "model/jobs/job_selections.h"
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

    QPointer<AppModel> self(this);
    auto future = engine->scan(deep, [self, generation](const std::string& status) {
        applyOnGuiThread(self, [generation, status](AppModel& m) {
            if (m.junkGeneration_ == generation)
                m.setJunkStatus(status);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, DevJunkScanner::Results results) {
        if (m.junkGeneration_ != generation)
            return;
        const JunkPreselection ticks = junkPreselection(results, m.settings().preselectSafeJunk());
        m.setJunk(std::move(results));
        m.setJunkState(ScanState::done());
        m.setJunkMeasuredOnce(true);
        m.setJunkStatus("");
        m.setSelectedJunk(ticks.findings);
        m.setSelectedNodeModules(ticks.nodeModules);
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
    const std::int64_t minimumSize = settings_->duplicateMinimumSize();
    const quint64 generation = advanceDuplicateGeneration();

    // The comparison keeps the tree alive for as long as it reads it.
    auto tree = std::const_pointer_cast<FileTree>(root_.tree());
    QPointer<AppModel> self(this);
    auto future = engine->find(tree, root_.node(), minimumSize, [self, generation](const DuplicateProgress& p) {
        applyOnGuiThread(self, [generation, p](AppModel& m) {
            if (m.duplicateGeneration_ == generation)
                m.setDuplicateProgress(p);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, std::vector<DuplicateGroup> groups) {
        if (m.duplicateGeneration_ != generation)
            return;
        // Nothing is ticked in advance.
        m.setDuplicateGroups(std::move(groups));
        m.setDuplicateState(ScanState::done());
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

    QPointer<AppModel> self(this);
    auto future = engine->scan([self, generation](const AppScanProgress& p) {
        applyOnGuiThread(self, [generation, p](AppModel& m) {
            if (m.appsGeneration_ == generation)
                m.setAppsProgress(p);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, AppInventory::Inventory inventory) {
        if (m.appsGeneration_ != generation)
            return;
        // Support items are ticked only when one application's detail opens.
        m.setApps(std::move(inventory.apps));
        m.setLeftovers(std::move(inventory.leftovers));
        m.setUnclaimed(std::move(inventory.unclaimed));
        m.setAppSearchWasComplete(inventory.searchedEverywhere);
        m.setAppIcons(std::move(inventory.icons));
        m.setAppsState(ScanState::done());
        m.setAppsMeasuredOnce(true);
        m.setAppsProgress(AppScanProgress{});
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
