#pragma once

#include "model/apps/apps_state.h"
#include "model/disk/disk_state.h"
#include "model/duplicates/duplicates_state.h"
#include "model/history/history_state.h"
#include "model/junk/junk_state.h"
#include "model/node_ref.h"
#include "model/pane.h"
#include "model/arrival_records.h"
#include "model/job_records.h"
#include "model/reclaim/reclaim_records.h"
#include "model/removal/removals_state.h"
#include "model/removal/running_apps.h"
#include "model/scan_records.h"
#include "model/search/search_state.h"
#include "model/scan_state.h"
#include "model/settings.h"
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/history/growth.h"
#include "storage/tree/map_filter.h"
#include "storage/trash/owner_check.h"
#include "storage/scan/scanner.h"
#include "storage/trash/trash.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace corvalinth {
struct ScanCache;
}

namespace corvalinth::model {

struct ScanAnalysis;
class ScanRun;

// The one model of the application: all state the screens read, the
// settings it owns, and the long jobs that fill it. It lives on the GUI
// thread; background work returns values that are applied here, and only
// while the generation counter the job captured at its start is current.
//
// Every stored property is a bindable property with its own change signal;
// derived values are bindings over them (bindDerivedValues()). "On change" properties
// (values with equality: flags, numbers, texts, sets, small records)
// notify only when the stored value really changes; the others (the tree,
// lists of records, progress records, receipts) notify on every set. QML reads the same properties
// through converted copies (records as value types, lists of records as
// lists of value types). Every other concern (settings, disk facts, search,
// history, duplicates, developer junk, apps, removals) is a child object
// the model owns, with its own properties and signals, reached through a
// constant property; the model itself holds the scan, its tree and the map.
class AppModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(corvalinth::model::Settings* settings READ qmlSettings CONSTANT)
    Q_PROPERTY(corvalinth::model::SearchState* search READ qmlSearch CONSTANT)
    Q_PROPERTY(corvalinth::model::DiskState* disk READ qmlDisk CONSTANT)
    Q_PROPERTY(corvalinth::model::HistoryState* history READ qmlHistory CONSTANT)
    Q_PROPERTY(corvalinth::model::Pane::Value pane READ qmlPane WRITE qmlSetPane NOTIFY paneChanged)
    Q_PROPERTY(corvalinth::model::ScanState scanState READ qmlScanState NOTIFY scanStateChanged)
    Q_PROPERTY(corvalinth::model::ScanProgressRecord progress READ qmlProgress NOTIFY progressChanged)
    Q_PROPERTY(corvalinth::model::NodeRef root READ qmlRoot NOTIFY rootChanged)
    Q_PROPERTY(QString scanRootPath READ qmlScanRootPath NOTIFY scanRootPathChanged)
    Q_PROPERTY(QDateTime restoredFrom READ qmlRestoredFrom NOTIFY restoredFromChanged)
    Q_PROPERTY(bool restoredIsPartial READ qmlRestoredIsPartial NOTIFY restoredIsPartialChanged)
    Q_PROPERTY(QStringList stalledPaths READ qmlStalledPaths NOTIFY stalledPathsChanged)
    Q_PROPERTY(double unreadableCount READ qmlUnreadableCount NOTIFY unreadableCountChanged)
    Q_PROPERTY(bool lastScanWasPartial READ qmlLastScanWasPartial NOTIFY lastScanWasPartialChanged)
    Q_PROPERTY(double scanGeneration READ qmlScanGeneration NOTIFY scanGenerationChanged)
    Q_PROPERTY(QVariantList drillPath READ qmlDrillPath NOTIFY drillPathChanged)
    Q_PROPERTY(corvalinth::model::NodeRef selectedNode READ qmlSelectedNode WRITE qmlSetSelectedNode NOTIFY
                   selectedNodeChanged)
    Q_PROPERTY(QStringList mapFilters READ qmlMapFilters NOTIFY mapFiltersChanged)
    Q_PROPERTY(corvalinth::model::DuplicatesState* duplicates READ qmlDuplicates CONSTANT)
    Q_PROPERTY(corvalinth::model::JunkState* junk READ qmlJunk CONSTANT)
    Q_PROPERTY(corvalinth::model::AppsState* apps READ qmlApps CONSTANT)
    Q_PROPERTY(corvalinth::model::RemovalsState* removals READ qmlRemovals CONSTANT)

    // Derived values, each updated with the properties it is made from.
    Q_PROPERTY(corvalinth::model::NodeRef currentFolder READ currentFolder NOTIFY currentFolderChanged)
    Q_PROPERTY(double restoredItemCount READ qmlRestoredItemCount NOTIFY restoredItemCountChanged)
    Q_PROPERTY(QString restoredScanNotice READ restoredScanNotice NOTIFY restoredScanNoticeChanged)
    Q_PROPERTY(bool isRemoving READ isRemoving NOTIFY isRemovingChanged)

    // Measuring jobs, the reclaimable summary and the clean-up selections.
    Q_PROPERTY(bool isMeasuringAnything READ isMeasuringAnything NOTIFY isMeasuringAnythingChanged)
    Q_PROPERTY(bool canFindDuplicates READ canFindDuplicates NOTIFY canFindDuplicatesChanged)
    Q_PROPERTY(corvalinth::model::ReclaimableRecord reclaimable READ qmlReclaimable NOTIFY reclaimableChanged)
    Q_PROPERTY(corvalinth::model::DiskBandsRecord diskBands READ qmlDiskBands NOTIFY diskBandsChanged)

public:
    // Makes the one model. The application calls it once, before any QML
    // loads; QML then receives this same object as the AppModel singleton.
    // Tests make one per test (never two at once).
    static std::unique_ptr<AppModel> make();
    // The QML singleton's factory: hands out the model made by make().
    static AppModel* create(QQmlEngine* qml, QJSEngine* js);
    // The model made by make(), or null.
    static AppModel* instance();
    ~AppModel() override;

    // ---- Stored state ------------------------------------------------------

    // The user settings (the map depth, the comparison floor and the two choices).
    Settings& settings() const { return *settings_; }
    // The search: its query, scope, results and the request on its way.
    SearchState& search() const { return *search_; }
    // The volume, the access probes, the Trash and the watch over them.
    DiskState& disk() const { return *disk_; }
    // What grew since an earlier scan and what arrived lately.
    HistoryState& history() const { return *history_; }

    // Scan and tree
    Pane::Value pane() const { return pane_; }
    void setPane(Pane::Value value);
    const ScanState& scanState() const { return scanState_; }
    void setScanState(ScanState value);
    const ScanProgress& progress() const { return progress_; }
    void setProgress(ScanProgress value);
    const NodeRef& root() const { return root_; }
    void setRoot(NodeRef value);
    const std::string& scanRootPath() const { return scanRootPath_; }
    void setScanRootPath(std::string value);
    const QDateTime& restoredFrom() const { return restoredFrom_; }
    void setRestoredFrom(QDateTime value);
    bool restoredIsPartial() const { return restoredIsPartial_; }
    void setRestoredIsPartial(bool value);
    const std::vector<std::string>& stalledPaths() const { return stalledPaths_; }
    void setStalledPaths(std::vector<std::string> value);
    qint64 unreadableCount() const { return unreadableCount_; }
    void setUnreadableCount(qint64 value);
    bool lastScanWasPartial() const { return lastScanWasPartial_; }
    void setLastScanWasPartial(bool value);
    quint64 scanGeneration() const { return scanGeneration_; }
    void setScanGeneration(quint64 value);

    // Storage map
    const std::vector<NodeRef>& drillPath() const { return drillPath_; }
    void setDrillPath(std::vector<NodeRef> value);
    const NodeRef& selectedNode() const { return selectedNode_; }
    void setSelectedNode(NodeRef value);
    const MapFilterSet& mapFilters() const { return mapFilters_; }
    void setMapFilters(MapFilterSet value);

    // The duplicate comparison (groups, state, progress, ticked copies).
    DuplicatesState& duplicates() const { return *duplicates_; }

    // The developer caches and build folders (findings, state, ticks).
    JunkState& junk() const { return *junk_; }

    // The installed applications, their leftovers and the ticked items.
    AppsState& apps() const { return *apps_; }

    // The removals (receipt, progress, the runner).
    RemovalsState& removals() const { return *removals_; }

    // Running-application providers, called afresh by every removal check.
    using RunningApplicationsProvider = RunningAppsProvider;
    const RunningApplicationsProvider& runningApplications() const { return runningApplications_; }
    // Tests put in their own list of running applications.
    void setRunningApplicationsForTesting(RunningApplicationsProvider provider);

    // Generation counters: each only ever grows by one; a job captures the
    // value it was started under and applies its result only while the
    // counter still holds it. Each returns the new value.
    quint64 advanceScanGeneration();

    // ---- Derived values ------------------------------------------------------
    // The folder the storage map shows: the last drilled folder, else the root.
    const NodeRef& currentFolder() const { return currentFolder_; }
    // 0 without a tree; for a partial restored tree the nodes below the root,
    // else the root's file count.
    qint64 restoredItemCount() const { return restoredItemCount_; }
    double qmlRestoredItemCount() const { return static_cast<double>(restoredItemCount()); }
    // The notice shown over a restored tree that kept only its largest items.
    const QString& restoredScanNotice() const { return restoredScanNotice_; }
    bool isRemoving() const { return isRemoving_; }

    // ---- Operations ------------------------------------------------------------
    // Scan run: starts a scan of the current scan root, or of `path` (which
    // becomes the scan root). QML hands the path's bytes; empty bytes mean
    // the current root.
    Q_INVOKABLE void startScan();
    void startScan(const std::string& path);
    void startScan(const char* path) { startScan(std::string(path)); }
    Q_INVOKABLE void startScan(const QByteArray& path);
    Q_INVOKABLE void cancelScan();
    // Restore: reads the saved last scan on a worker when there is no tree
    // and no scan runs.
    Q_INVOKABLE void restoreLastScanIfNeeded();

    // Map navigation.
    Q_INVOKABLE void drill(const corvalinth::model::NodeRef& node);
    Q_INVOKABLE void drillBack(int index);
    bool showOnMap(const std::string& path);
    bool showOnMap(const char* path) { return showOnMap(std::string(path)); }
    Q_INVOKABLE bool showOnMap(const QByteArray& path);
    void toggleMapFilter(MapFilter filter);
    Q_INVOKABLE void toggleMapFilter(const QString& rawValue);

    // ---- Measuring jobs (model/jobs) ------------------------------------------
    Q_INVOKABLE void measureJunk(bool deep);
    Q_INVOKABLE void findDuplicates();
    Q_INVOKABLE void scanApps();
    Q_INVOKABLE void cancelJunkScan();
    Q_INVOKABLE void cancelDuplicates();
    Q_INVOKABLE void cancelAppScan();
    bool isMeasuringAnything() const { return isMeasuringAnything_; }
    bool canFindDuplicates() const { return canFindDuplicates_; }

    // ---- Reclaimable summary (model/reclaim) -------------------------------------
    const Reclaimable& reclaimable() const { return reclaimable_; }
    // The summary of what lies on the measured disk alone: what its ring,
    // card and share count as can be freed (buildDiskReclaimable).
    const Reclaimable& diskReclaimable() const { return diskReclaimable_; }
    // What the counted sources hold on other disks (reclaimableOnOtherDisks).
    qint64 reclaimableOnOtherDisks() const;
    const DiskBands& diskBands() const { return diskBands_; }
    corvalinth::model::ReclaimableRecord qmlReclaimable() const;
    corvalinth::model::DiskBandsRecord qmlDiskBands() const;

    // ---- Application selections (model/removal) ------------------------------------
    // Ticks an application's safe support items when the setting asks for it.
    void preselectSafeSupportItems(const InstalledApp& app);
    // The screens name an application by its desktop id (two entries may
    // run one program).
    void preselectSafeSupportItems(const std::string& desktopID);

    // ---- Removals (model/removal) ----------------------------------------------------
    // Each does nothing while another removal or the emptying of the Trash
    // runs; the receipt arrives in removals().lastOutcome().
    Q_INVOKABLE void trashSelectedDuplicates();
    Q_INVOKABLE void trashSelectedJunk();
    Q_INVOKABLE void trashSelectedLeftovers();
    Q_INVOKABLE void trashSelectedUnclaimed();
    void clearSupportData(const InstalledApp& app);
    void uninstall(const InstalledApp& app);
    void clearSupportData(const std::string& desktopID);
    void uninstall(const std::string& desktopID);
    Q_INVOKABLE void emptyTrash();

    // QML's converted reads and writes of the stored properties.
    corvalinth::model::Settings* qmlSettings() const { return settings_; }
    corvalinth::model::SearchState* qmlSearch() const { return search_; }
    corvalinth::model::DiskState* qmlDisk() const { return disk_; }
    corvalinth::model::HistoryState* qmlHistory() const { return history_; }
    corvalinth::model::Pane::Value qmlPane() const;
    void qmlSetPane(corvalinth::model::Pane::Value v);
    corvalinth::model::ScanState qmlScanState() const;
    corvalinth::model::ScanProgressRecord qmlProgress() const;
    corvalinth::model::NodeRef qmlRoot() const;
    QString qmlScanRootPath() const;
    QDateTime qmlRestoredFrom() const;
    bool qmlRestoredIsPartial() const;
    QStringList qmlStalledPaths() const;
    double qmlUnreadableCount() const;
    bool qmlLastScanWasPartial() const;
    double qmlScanGeneration() const;
    QVariantList qmlDrillPath() const;
    corvalinth::model::NodeRef qmlSelectedNode() const;
    void qmlSetSelectedNode(const corvalinth::model::NodeRef& v);
    QStringList qmlMapFilters() const;
    corvalinth::model::DuplicatesState* qmlDuplicates() const { return duplicates_; }
    corvalinth::model::JunkState* qmlJunk() const { return junk_; }
    corvalinth::model::AppsState* qmlApps() const { return apps_; }
    corvalinth::model::RemovalsState* qmlRemovals() const { return removals_; }

signals:
    void paneChanged();
    void scanStateChanged();
    void progressChanged();
    void rootChanged();
    void scanRootPathChanged();
    void restoredFromChanged();
    void restoredIsPartialChanged();
    void stalledPathsChanged();
    void unreadableCountChanged();
    void lastScanWasPartialChanged();
    void scanGenerationChanged();
    void drillPathChanged();
    void selectedNodeChanged();
    void mapFiltersChanged();
    void currentFolderChanged();
    void restoredItemCountChanged();
    void restoredScanNoticeChanged();
    void isRemovingChanged();
    void isMeasuringAnythingChanged();
    void canFindDuplicatesChanged();
    void reclaimableChanged();
    void diskReclaimableChanged();
    void diskBandsChanged();

private:
    AppModel();

    friend class ScanRun;
    friend struct ScanRunTesting;
    // The running scan's engine: the scan run starts, cancels and lets go of it.
    const std::shared_ptr<Scanner>& scanner() const { return scanner_; }
    void setScanner(std::shared_ptr<Scanner> value);
    void bindDerivedValues();
    ReclaimInputs reclaimInputs() const;

    // Scan run and restore.
    void beginScan(std::optional<std::string> path);
    void drainScanEvents(quint64 generation);
    void applyScanAnalysis(quint64 generation, const NodeRef& root, bool isComplete, const ScanProgress& progress,
                           int problems, const ScanAnalysis& analysis);
    void writeScanHistory(quint64 generation, const NodeRef& root, int problems, const ScanAnalysis& analysis);
    void rescanStale(const std::string& rootPath);
    void applyRestoredScan(const std::shared_ptr<FileTree>& tree, const ScanCache& cache);

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, Pane::Value, pane_, Pane::Overview, &AppModel::paneChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, ScanState, scanState_, &AppModel::scanStateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, ScanProgress, progress_, &AppModel::progressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, NodeRef, root_, &AppModel::rootChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::string, scanRootPath_, &AppModel::scanRootPathChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, QDateTime, restoredFrom_, &AppModel::restoredFromChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, restoredIsPartial_, false, &AppModel::restoredIsPartialChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<std::string>, stalledPaths_, &AppModel::stalledPathsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, qint64, unreadableCount_, 0, &AppModel::unreadableCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, bool, lastScanWasPartial_, false,
                                         &AppModel::lastScanWasPartialChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppModel, quint64, scanGeneration_, 0, &AppModel::scanGenerationChanged)
    std::shared_ptr<Scanner> scanner_;
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, std::vector<NodeRef>, drillPath_, &AppModel::drillPathChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, NodeRef, selectedNode_, &AppModel::selectedNodeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, MapFilterSet, mapFilters_, &AppModel::mapFiltersChanged)
    Settings* settings_ = nullptr;          // a child, made in the constructor
    SearchState* search_ = nullptr;         // a child, made in the constructor
    DiskState* disk_ = nullptr;             // a child, made in the constructor
    HistoryState* history_ = nullptr;       // a child, made in the constructor
    DuplicatesState* duplicates_ = nullptr; // a child, made in the constructor
    JunkState* junk_ = nullptr;             // a child, made in the constructor
    AppsState* apps_ = nullptr;             // a child, made in the constructor

    RunningApplicationsProvider runningApplications_;

    // Derived values, bound in bindDerivedValues().
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, NodeRef, currentFolder_, &AppModel::currentFolderChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, qint64, restoredItemCount_, &AppModel::restoredItemCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, QString, restoredScanNotice_, &AppModel::restoredScanNoticeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, bool, isRemoving_, &AppModel::isRemovingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, bool, isMeasuringAnything_, &AppModel::isMeasuringAnythingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, bool, canFindDuplicates_, &AppModel::canFindDuplicatesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, Reclaimable, reclaimable_, &AppModel::reclaimableChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, Reclaimable, diskReclaimable_, &AppModel::diskReclaimableChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppModel, DiskBands, diskBands_, &AppModel::diskBandsChanged)

    // Shared so that a drain in progress keeps its run alive even when a
    // handler of one of its events starts another scan.
    std::shared_ptr<ScanRun> scanRun_;
    // The scan generation as workers may read it (the history write checks
    // it right before each file it writes).
    std::shared_ptr<std::atomic<quint64>> liveScanGeneration_ = std::make_shared<std::atomic<quint64>>(0);
    RemovalsState* removals_ = nullptr; // a child, made in the constructor
};

} // namespace corvalinth::model
