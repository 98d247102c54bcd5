// Restoring the saved last scan at launch: read and rebuilt on a worker,
// applied only into a model that is still empty and idle.
#include "model/app_model.h"
#include "model/background.h"
#include "model/reference_dates.h"
#include "storage/history/scan_cache.h"

#include <QDateTime>

namespace corvalinth::model {
namespace {

constexpr double kStaleAfterSeconds = 86'400;

} // namespace

void AppModel::restoreLastScanIfNeeded()
{
    if (root_.value() || !scanState_.value().isIdle())
        return;
    QPointer<AppModel> model(this);
    runInBackground([model] {
        // Read as a stream straight into the tree: the memory taken is about
        // the tree's own, never the text's or a parsed copy of it.
        auto restored = ScanCache::restore();
        if (!restored || !restored->tree || !restored->tree->root())
            return;
        if (restored->saved.rootPath != "/") {
            if (referenceSecondsNow() - restored->saved.takenAt > kStaleAfterSeconds) {
                applyOnGuiThread(model, [root = restored->saved.rootPath](AppModel& m) { m.rescanStale(root); });
                return;
            }
        }
        auto tree = std::move(restored->tree);
        auto saved = std::make_shared<ScanCache>(std::move(restored->saved));
        applyOnGuiThread(model, [tree, saved](AppModel& m) { m.applyRestoredScan(tree, *saved); });
    });
}

void AppModel::rescanStale(const std::string& rootPath)
{
    if (root_.value() || !scanState_.value().isIdle())
        return;
    startScan(rootPath);
}

void AppModel::applyRestoredScan(const std::shared_ptr<FileTree>& tree, const ScanCache& cache)
{
    if (root_.value() || !scanState_.value().isIdle())
        return;
    const NodeRef root(tree, tree->root());
    setRoot(root);
    setScanRootPath(cache.rootPath);
    setUnreadableCount(cache.unreadableCount);
    setRestoredFrom(dateFromReferenceSeconds(cache.takenAt));
    setRestoredIsPartial(cache.isPartial);
    history_->setArrivalTotals(root->arrivals());
    disk_->setUnmeasuredVolumes(cache.volumes.value_or(std::vector<std::string>{}));
    if (cache.arrivalsAsOf) {
        history_->setArrivalsAsOf(dateFromReferenceSeconds(*cache.arrivalsAsOf));
        history_->setRestoredArrivalCutoffs(
            ArrivalCutoffs::at(std::floor(unixSecondsFromReference(*cache.arrivalsAsOf))));
        std::vector<ArrivalListing> files;
        for (const auto& a : cache.arrivals.value_or(std::vector<ScanCache::CachedArrival>{}))
            files.push_back(
                ArrivalListing{lastPathComponent(a.p), a.p, a.s, std::chrono::sys_seconds(std::chrono::seconds(a.b))});
        history_->setRestoredArrivalFiles(std::move(files));
    }
    history_->refreshArrivalFolders();
}

} // namespace corvalinth::model
