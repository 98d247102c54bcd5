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

namespace corvalinth {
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
    scanRootPath_ = platform::homeFolder();
    disk_ = new DiskState([this] { return scanRootPath_; }, this);
    settings_ = new Settings(this);
    search_ = new SearchState([this](bool inCurrentFolder) { return inCurrentFolder ? currentFolder() : root_; }, this);
    history_ = new HistoryState([this] { return root_; }, this);
    duplicates_ = new DuplicatesState(this);
    junk_ = new JunkState(this);
    apps_ = new AppsState(this);
    runningApplications_ = systemRunningApps();
    removals_ = new RemovalsState(*this);
    wireDerivedSignals();
    wireCleanupSignals();
    connect(this, &AppModel::scanGenerationChanged, this, [this] { liveScanGeneration_->store(scanGeneration_); });
}

AppModel::~AppModel()
{
    scanRun_.reset();
    if (theModel == this)
        theModel = nullptr;
}

void AppModel::wireDerivedSignals()
{
    connect(this, &AppModel::rootChanged, this, &AppModel::currentFolderChanged);
    connect(this, &AppModel::drillPathChanged, this, &AppModel::currentFolderChanged);
    for (auto source : {&AppModel::rootChanged, &AppModel::restoredIsPartialChanged}) {
        // Counted once per change: a partial tree is walked to count it.
        connect(this, source, this, [this] {
            restoredItemCount_ = !root_ ? 0 : restoredIsPartial_ ? root_->descendantCount() : root_->storedFileCount();
            emit restoredItemCountChanged();
        });
        connect(this, source, this, &AppModel::restoredScanNoticeChanged);
    }
    // The removal's progress notifies once per item moved; the flag itself
    // only when it turns.
    auto followRemoving = [this] {
        if (isRemoving() == isRemovingShown_)
            return;
        isRemovingShown_ = isRemoving();
        emit isRemovingChanged();
    };
    for (auto source : {&RemovalsState::progressChanged, &RemovalsState::removingDesktopIDChanged,
                        &RemovalsState::isPreparingChanged})
        connect(removals_, source, this, followRemoving);
    connect(disk_, &DiskState::isEmptyingTrashChanged, this, followRemoving);
}

void AppModel::setRunningApplicationsForTesting(RunningApplicationsProvider provider)
{
    runningApplications_ = std::move(provider);
}

// ---- Generation counters -----------------------------------------------------

quint64 AppModel::advanceScanGeneration()
{
    return advanceCounter(this, scanGeneration_, &AppModel::scanGenerationChanged);
}

// ---- Derived values ------------------------------------------------------------

NodeRef AppModel::currentFolder() const
{
    return drillPath_.empty() ? root_ : drillPath_.back();
}

QString AppModel::restoredScanNotice() const
{
    if (!restoredIsPartial_)
        return {};
    return QStringLiteral("This is a restored scan holding the largest %1 items, not the whole tree \u2014 measure "
                          "again to include everything.")
        .arg(shownText(formatCount(restoredItemCount())));
}

bool AppModel::isRemoving() const
{
    return removals_->progress().has_value() || removals_->removingDesktopID().has_value() || disk_->isEmptyingTrash()
           || removals_->isPreparing();
}

} // namespace corvalinth
