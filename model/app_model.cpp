#include "model/app_model.h"
#include "model/removal/running_apps.h"

#include "model/background.h"
#include "model/property_store.h"
#include "model/removal/removal_runner.h"
#include "model/scan_run.h"
#include "platform/session_services.h"
#include "platform/xdg_paths.h"
#include "storage/format/size_format.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

namespace corvalinth::model {
namespace {

AppModel* theModel = nullptr;

} // namespace

std::unique_ptr<AppModel> AppModel::make()
{
    // Long jobs (a scan, a removal) keep the machine from idle sleep while
    // they run; the engines hold the activity, the program supplies it.
    static const bool inhibitorInstalled = [] {
        platform::installIdleInhibitor();
        return true;
    }();
    (void)inhibitorInstalled;
    std::unique_ptr<AppModel> model(new AppModel());
    theModel = model.get();
    return model;
}

AppModel* AppModel::create(QQmlEngine*, QJSEngine*)
{
    // The model belongs to the application, never to a QML engine.
    if (theModel)
        QJSEngine::setObjectOwnership(theModel, QJSEngine::CppOwnership);
    return theModel;
}

AppModel* AppModel::instance()
{
    return theModel;
}

AppModel::AppModel()
{
    scanRootPath_.setValue(platform::homeFolder());
    disk_ = new DiskState([this] { return scanRootPath_.value(); }, this);
    settings_ = new Settings(this);
    search_ = new SearchState(
        [this](bool inCurrentFolder) { return inCurrentFolder ? currentFolder() : root_.value(); }, this);
    history_ = new HistoryState([this] { return root_.value(); }, this);
    duplicates_ = new DuplicatesState(this);
    junk_ = new JunkState(this);
    apps_ = new AppsState(this);
    runningApplications_ = systemRunningApps();
    removals_ = new RemovalsState(*this);
    bindDerivedValues();
    connect(this, &AppModel::scanGenerationChanged, this,
            [this] { liveScanGeneration_->store(scanGeneration_.value()); });
}

AppModel::~AppModel()
{
    scanRun_.reset();
    if (theModel == this)
        theModel = nullptr;
}

// Each derived value is a binding: Qt re-evaluates it when a stored value it
// read changes, and it notifies only when its own value turns.
void AppModel::bindDerivedValues()
{
    currentFolder_.setBinding([this] {
        const std::vector<NodeRef>& path = drillPath_.value();
        return path.empty() ? root_.value() : path.back();
    });
    // Counted once per change of the tree: a partial tree is walked to count it.
    restoredItemCount_.setBinding([this]() -> qint64 {
        const NodeRef& root = root_.value();
        if (!root)
            return 0;
        return restoredIsPartial_.value() ? root->descendantCount() : root->storedFileCount();
    });
    restoredScanNotice_.setBinding([this] {
        if (!restoredIsPartial_.value())
            return QString();
        return QStringLiteral("This is a restored scan holding the largest %1 items, not the whole tree \u2014 measure "
                              "again to include everything.")
            .arg(shownText(formatCount(restoredItemCount_.value())));
    });
    isRemoving_.setBinding([this] {
        return removals_->progress().has_value() || removals_->removingDesktopID().has_value()
               || disk_->isEmptyingTrash() || removals_->isPreparing();
    });
    isMeasuringAnything_.setBinding([this] {
        return junk_->state().isScanning() || duplicates_->state().isScanning() || apps_->state().isScanning();
    });
    canFindDuplicates_.setBinding([this] {
        return static_cast<bool>(root_.value()) && !duplicates_->state().isScanning() && !duplicates_->state().isDone();
    });
    reclaimable_.setBinding([this] { return buildReclaimable(reclaimInputs()); });
    // A disk's ring is drawn from what lies on that disk only: the home's
    // Trash and caches are no part of another disk's used space.
    diskReclaimable_.setBinding([this] { return buildDiskReclaimable(reclaimInputs(), disk_->volume()); });
    diskBands_.setBinding(
        [this] { return corvalinth::model::diskBands(diskReclaimable_.value(), disk_->volume().used()); });
}

void AppModel::setRunningApplicationsForTesting(RunningApplicationsProvider provider)
{
    runningApplications_ = std::move(provider);
}

// ---- Generation counters -----------------------------------------------------

quint64 AppModel::advanceScanGeneration()
{
    return advanceCounter(scanGeneration_);
}

} // namespace corvalinth::model
