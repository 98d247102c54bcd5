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

namespace corvalinth::model {

namespace {

constexpr int kNodeModulesEntryBudget = 50'000;

// Works for each of the three engine types, which need nothing in common here but cancel(). A null
// pointer is skipped, as JunkState's scanner is before its first run.
template <typename Engine>
void tellToStop(const std::shared_ptr<Engine>& engine)
{
    if (engine)
        engine->cancel();
}

} // namespace

void AppModel::measureJunk(bool deep)
{
    tellToStop(junk_->scanner());
    junk_->setScanIsDeep(deep);
    junk_->setState(ScanState::scanning());
    junk_->setStatus("");
    // The previous results stay on screen until the new ones arrive.
    junk_->setSelected({});
    // With both tick sets empty, the bound selectedBytes falls to 0 even though the old results
    // are still there.
    junk_->setSelectedNodeModules({});
    auto engine = std::make_shared<DevJunkScanner>(platform::homeFolder(), kNodeModulesEntryBudget);
    junk_->setScanner(engine);
    // Taken before the scan starts so that both callbacks can capture it. If the counter stood at
    // 4, this run carries 5, and anything still arriving from run 4 fails the comparison.
    const quint64 generation = junk_->advanceGeneration();

    // A QPointer turns null when the model is destroyed, so the callbacks never carry a dangling
    // model pointer.
    QPointer<AppModel> self(this);
    auto future = engine->scan(deep, [self, generation](const std::string& status) {
        // The status is captured by value because the inner lambda may run after the reference
        // given to the outer one has gone.
        applyOnGuiThread(self, [generation, status](AppModel& m) {
            if (m.junk().generation() == generation)
                m.junk().setStatus(status);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, DevJunkScanner::Results results) {
        JunkState& junk = m.junk();
        if (junk.generation() != generation)
            return;
        // Must be worked out before results is moved from on the next line. The setting is read
        // when the result arrives, so a change made during the scan still counts.
        const JunkPreselection ticks = junkPreselection(results, m.settings().preselectSafeJunk());
        junk.setResults(std::move(results));
        // Set after the results: canRescan reads both, and done paired with the previous results
        // would give the answer for the previous pass.
        junk.setState(ScanState::done());
        junk.setMeasuredOnce(true);
        junk.setStatus("");
        junk.setSelected(ticks.findings);
        junk.setSelectedNodeModules(ticks.nodeModules);
    });
}

void AppModel::findDuplicates()
{
    // Without a loaded tree there is nothing to compare, so the job ends as failed before the
    // engine, the groups or the generation are touched.
    if (!root_.value()) {
        duplicates_->setState(ScanState::failed(QStringLiteral("Scan a folder first.")));
        return;
    }
    tellToStop(duplicates_->finder());
    duplicates_->setState(ScanState::scanning());
    // Unlike the developer-cache results, the old groups go as soon as a new run starts.
    duplicates_->setGroups({});
    duplicates_->setSelected({});
    duplicates_->setProgress(DuplicateProgress{});
    auto engine = DuplicateFinder::create();
    duplicates_->setFinder(engine);
    // Read once, so the finder and the figure stored beside its groups share one threshold even if
    // the setting changes during the run.
    const std::int64_t minimumSize = settings_->duplicateMinimumSize();
    duplicates_->setMinimumSize(minimumSize);
    const quint64 generation = duplicates_->advanceGeneration();

    // The comparison keeps the tree alive for as long as it reads it.
    auto tree = std::const_pointer_cast<FileTree>(root_.value().tree());
    QPointer<AppModel> self(this);
    auto future = engine->find(tree, root_.value().node(), minimumSize, [self, generation](const DuplicateProgress& p) {
        applyOnGuiThread(self, [generation, p](AppModel& m) {
            if (m.duplicates().generation() == generation)
                m.duplicates().setProgress(p);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, std::vector<DuplicateGroup> groups) {
        if (m.duplicates().generation() != generation)
            return;
        // Nothing is ticked in advance.
        m.duplicates().setGroups(std::move(groups));
        // Set after the groups, so whoever reacts to the finished state already finds them in
        // place.
        m.duplicates().setState(ScanState::done());
    });
}

// Resets ticks, progress and state, but does not clear the application lists here; they are
// replaced when the new inventory arrives.
void AppModel::scanApps()
{
    tellToStop(apps_->inventory());
    apps_->setProgress(AppScanProgress{});
    apps_->setState(ScanState::scanning());
    apps_->setSelectedLeftovers({});
    apps_->setSelectedUnclaimed({});
    // The raw pointer is released by its first owner and goes straight into a shared_ptr, since
    // both the model and the waiter below are given the engine.
    std::shared_ptr<AppInventory> engine(AppInventory::makeDefault().release());
    apps_->setInventory(engine);
    const quint64 generation = apps_->advanceGeneration();

    QPointer<AppModel> self(this);
    auto future = engine->scan([self, generation](const AppScanProgress& p) {
        applyOnGuiThread(self, [generation, p](AppModel& m) {
            if (m.apps().generation() == generation)
                m.apps().setProgress(p);
        });
    });
    awaitEngineResult(self, engine, std::move(future), [generation](AppModel& m, AppInventory::Inventory inventory) {
        AppsState& apps = m.apps();
        if (apps.generation() != generation)
            return;
        // Support items are ticked only when one application's detail opens.
        apps.setInstalled(std::move(inventory.apps));
        apps.setLeftovers(std::move(inventory.leftovers));
        apps.setUnclaimed(std::move(inventory.unclaimed));
        apps.setSearchWasComplete(inventory.searchedEverywhere);
        apps.setIcons(std::move(inventory.icons));
        // The state changes only once every list, the completeness flag and the icons are in
        // place.
        apps.setState(ScanState::done());
        apps.setMeasuredOnce(true);
        apps.setProgress(AppScanProgress{});
    });
}

// Raising the generation makes a result already queued for the GUI thread fail its check, so a
// scan that finishes despite cancel() cannot turn the idle state back into done. The last results
// are not touched.
void AppModel::cancelJunkScan()
{
    junk_->advanceGeneration();
    // Has to come before the pointer is cleared, or this call would find null and do nothing.
    tellToStop(junk_->scanner());
    junk_->setScanner(nullptr);
    junk_->setState(ScanState::idle());
    junk_->setStatus("");
}

// Follows the same steps as cancelJunkScan. Since findDuplicates empties the groups at its start,
// cancelling in mid-run leaves no groups to show.
void AppModel::cancelDuplicates()
{
    duplicates_->advanceGeneration();
    tellToStop(duplicates_->finder());
    duplicates_->setFinder(nullptr);
    duplicates_->setState(ScanState::idle());
    duplicates_->setProgress(DuplicateProgress{});
}

// The lists from the last finished scan are left alone; only the engine, the state and the
// progress are reset.
void AppModel::cancelAppScan()
{
    apps_->advanceGeneration();
    tellToStop(apps_->inventory());
    apps_->setInventory(nullptr);
    apps_->setState(ScanState::idle());
    apps_->setProgress(AppScanProgress{});
}

} // namespace corvalinth::model
