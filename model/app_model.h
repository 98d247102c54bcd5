#pragma once

#include "model/apps/apps_state.h"
#include "model/disk_info.h"
#include "model/duplicates/duplicates_state.h"
#include "model/junk/junk_state.h"
#include "model/node_ref.h"
#include "model/pane.h"
#include "model/arrival_records.h"
#include "model/job_records.h"
#include "model/reclaim/reclaim_records.h"
#include "model/removal/removals_state.h"
#include "model/removal/running_apps.h"
#include "model/scan_records.h"
#include "model/search_records.h"
#include "model/scan_state.h"
#include "model/settings.h"
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/search/cancel_flag.h"
#include "storage/history/growth.h"
#include "storage/tree/map_filter.h"
#include "storage/trash/owner_check.h"
#include "storage/scan/scanner.h"
#include "storage/search/search_query.h"
#include "storage/trash/trash.h"

#include <QDateTime>
#include <QObject>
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
class QTimer;

namespace corvalinth {

struct ScanAnalysis;
struct ScanCache;
struct SearchTask;
class ScanRun;

// The one model of the application: all state the screens read, the
// settings it owns, and the long jobs that fill it. It lives on the GUI
// thread; background work returns values that are applied here, and only
// while the generation counter the job captured at its start is current.
//
// Every stored property has its own change signal. "On change" properties
// (values with equality: flags, numbers, texts, sets, small records, task
// handles by identity) notify only when the stored value really changes;
// the others (the tree, nodes, lists of records, progress records, receipts,
// engine references) notify on every set. QML reads the same properties
// through converted copies (records as value types, lists of records as
// lists of value types).
class AppModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(corvalinth::Settings* settings READ qmlSettings CONSTANT)
    Q_PROPERTY(corvalinth::DiskInfo disk READ qmlDisk NOTIFY diskChanged)
    Q_PROPERTY(bool hasFullDiskAccess READ qmlHasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
    Q_PROPERTY(QStringList blockedLocations READ qmlBlockedLocations NOTIFY blockedLocationsChanged)
    Q_PROPERTY(QStringList unmeasuredVolumes READ qmlUnmeasuredVolumes NOTIFY unmeasuredVolumesChanged)
    Q_PROPERTY(corvalinth::TrashContentsRecord trash READ qmlTrash NOTIFY trashChanged)
    Q_PROPERTY(double trashGeneration READ qmlTrashGeneration NOTIFY trashGenerationChanged)
    Q_PROPERTY(bool isEmptyingTrash READ qmlIsEmptyingTrash NOTIFY isEmptyingTrashChanged)
    Q_PROPERTY(corvalinth::Pane::Value pane READ qmlPane WRITE qmlSetPane NOTIFY paneChanged)
    Q_PROPERTY(corvalinth::ScanState scanState READ qmlScanState NOTIFY scanStateChanged)
    Q_PROPERTY(corvalinth::ScanProgressRecord progress READ qmlProgress NOTIFY progressChanged)
    Q_PROPERTY(corvalinth::NodeRef root READ qmlRoot NOTIFY rootChanged)
    Q_PROPERTY(QString scanRootPath READ qmlScanRootPath NOTIFY scanRootPathChanged)
    Q_PROPERTY(QDateTime restoredFrom READ qmlRestoredFrom NOTIFY restoredFromChanged)
    Q_PROPERTY(bool restoredIsPartial READ qmlRestoredIsPartial NOTIFY restoredIsPartialChanged)
    Q_PROPERTY(QStringList stalledPaths READ qmlStalledPaths NOTIFY stalledPathsChanged)
    Q_PROPERTY(double unreadableCount READ qmlUnreadableCount NOTIFY unreadableCountChanged)
    Q_PROPERTY(bool lastScanWasPartial READ qmlLastScanWasPartial NOTIFY lastScanWasPartialChanged)
    Q_PROPERTY(double scanGeneration READ qmlScanGeneration NOTIFY scanGenerationChanged)
    Q_PROPERTY(QVariantList drillPath READ qmlDrillPath NOTIFY drillPathChanged)
    Q_PROPERTY(
        corvalinth::NodeRef selectedNode READ qmlSelectedNode WRITE qmlSetSelectedNode NOTIFY selectedNodeChanged)
    Q_PROPERTY(QStringList mapFilters READ qmlMapFilters NOTIFY mapFiltersChanged)
    Q_PROPERTY(QVariantList growth READ qmlGrowth NOTIFY growthChanged)
    Q_PROPERTY(QDateTime growthSince READ qmlGrowthSince NOTIFY growthSinceChanged)
    Q_PROPERTY(bool growthCoverageDiffers READ qmlGrowthCoverageDiffers NOTIFY growthCoverageDiffersChanged)
    Q_PROPERTY(corvalinth::ArrivalsRecord arrivalTotals READ qmlArrivalTotals NOTIFY arrivalTotalsChanged)
    Q_PROPERTY(QVariantList arrivalFolders READ qmlArrivalFolders NOTIFY arrivalFoldersChanged)
    Q_PROPERTY(QString arrivalWindow READ qmlArrivalWindow WRITE qmlSetArrivalWindow NOTIFY arrivalWindowChanged)
    Q_PROPERTY(QDateTime arrivalsAsOf READ qmlArrivalsAsOf NOTIFY arrivalsAsOfChanged)
    Q_PROPERTY(QVariantList restoredArrivalFiles READ qmlRestoredArrivalFiles NOTIFY restoredArrivalFilesChanged)
    Q_PROPERTY(
        corvalinth::SearchQueryRecord searchQuery READ qmlSearchQuery WRITE qmlSetSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool searchInCurrentFolder READ qmlSearchInCurrentFolder WRITE qmlSetSearchInCurrentFolder NOTIFY
                   searchInCurrentFolderChanged)
    Q_PROPERTY(QVariantList searchResults READ qmlSearchResults NOTIFY searchResultsChanged)
    Q_PROPERTY(double searchMatchCount READ qmlSearchMatchCount NOTIFY searchMatchCountChanged)
    Q_PROPERTY(double searchMatchBytes READ qmlSearchMatchBytes NOTIFY searchMatchBytesChanged)
    Q_PROPERTY(bool isSearching READ qmlIsSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(int searchFocusRequests READ qmlSearchFocusRequests WRITE qmlSetSearchFocusRequests NOTIFY
                   searchFocusRequestsChanged)
    Q_PROPERTY(corvalinth::DuplicatesState* duplicates READ qmlDuplicates CONSTANT)
    Q_PROPERTY(corvalinth::JunkState* junk READ qmlJunk CONSTANT)
    Q_PROPERTY(corvalinth::AppsState* apps READ qmlApps CONSTANT)
    Q_PROPERTY(corvalinth::RemovalsState* removals READ qmlRemovals CONSTANT)

    // Derived values, each updated with the properties it is made from.
    Q_PROPERTY(corvalinth::NodeRef currentFolder READ currentFolder NOTIFY currentFolderChanged)
    Q_PROPERTY(double restoredItemCount READ qmlRestoredItemCount NOTIFY restoredItemCountChanged)
    Q_PROPERTY(QString restoredScanNotice READ restoredScanNotice NOTIFY restoredScanNoticeChanged)
    Q_PROPERTY(bool isRemoving READ isRemoving NOTIFY isRemovingChanged)
    Q_PROPERTY(QVariantList arrivalFiles READ qmlArrivalFiles NOTIFY arrivalFilesChanged)

    // Measuring jobs, the reclaimable summary and the clean-up selections.
    Q_PROPERTY(bool isMeasuringAnything READ isMeasuringAnything NOTIFY isMeasuringAnythingChanged)
    Q_PROPERTY(bool canFindDuplicates READ canFindDuplicates NOTIFY canFindDuplicatesChanged)
    Q_PROPERTY(corvalinth::ReclaimableRecord reclaimable READ qmlReclaimable NOTIFY reclaimableChanged)
    Q_PROPERTY(corvalinth::DiskBandsRecord diskBands READ qmlDiskBands NOTIFY diskBandsChanged)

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

    // Disk, access and the Trash
    const DiskInfo& disk() const { return disk_; }
    void setDisk(DiskInfo value);
    bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
    void setHasFullDiskAccess(bool value);
    const std::vector<std::string>& blockedLocations() const { return blockedLocations_; }
    void setBlockedLocations(std::vector<std::string> value);
    const std::vector<std::string>& unmeasuredVolumes() const { return unmeasuredVolumes_; }
    void setUnmeasuredVolumes(std::vector<std::string> value);
    const Trash::Contents& trash() const { return trash_; }
    void setTrash(Trash::Contents value);
    const std::optional<Trash::Stamp>& trashStamp() const { return trashStamp_; }
    void setTrashStamp(std::optional<Trash::Stamp> value);
    quint64 trashGeneration() const { return trashGeneration_; }
    void setTrashGeneration(quint64 value);
    bool isEmptyingTrash() const { return isEmptyingTrash_; }
    void setIsEmptyingTrash(bool value);
    QTimer* diskMonitor() const { return diskMonitor_; }
    void setDiskMonitor(QTimer* value);
    const QMetaObject::Connection& activationObserver() const { return activationObserver_; }
    void setActivationObserver(QMetaObject::Connection value);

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
    const std::shared_ptr<Scanner>& scanner() const { return scanner_; }
    void setScanner(std::shared_ptr<Scanner> value);

    // Storage map
    const std::vector<NodeRef>& drillPath() const { return drillPath_; }
    void setDrillPath(std::vector<NodeRef> value);
    const NodeRef& selectedNode() const { return selectedNode_; }
    void setSelectedNode(NodeRef value);
    const MapFilterSet& mapFilters() const { return mapFilters_; }
    void setMapFilters(MapFilterSet value);

    // Growth and arrivals
    const std::vector<GrowthEntry>& growth() const { return growth_; }
    void setGrowth(std::vector<GrowthEntry> value);
    const QDateTime& growthSince() const { return growthSince_; }
    void setGrowthSince(QDateTime value);
    bool growthCoverageDiffers() const { return growthCoverageDiffers_; }
    void setGrowthCoverageDiffers(bool value);
    const ArrivalReport& arrivals() const { return arrivals_; }
    void setArrivals(ArrivalReport value);
    const Arrivals& arrivalTotals() const { return arrivalTotals_; }
    void setArrivalTotals(Arrivals value);
    const std::vector<ArrivalRollup::Entry>& arrivalFolders() const { return arrivalFolders_; }
    void setArrivalFolders(std::vector<ArrivalRollup::Entry> value);
    ArrivalWindow arrivalWindow() const { return arrivalWindow_; }
    void setArrivalWindow(ArrivalWindow value);
    const QDateTime& arrivalsAsOf() const { return arrivalsAsOf_; }
    void setArrivalsAsOf(QDateTime value);
    const std::vector<ArrivalListing>& restoredArrivalFiles() const { return restoredArrivalFiles_; }
    void setRestoredArrivalFiles(std::vector<ArrivalListing> value);
    const ArrivalCutoffs& restoredArrivalCutoffs() const { return restoredArrivalCutoffs_; }
    void setRestoredArrivalCutoffs(ArrivalCutoffs value);

    // Search
    const SearchQuery& searchQuery() const { return searchQuery_; }
    void setSearchQuery(SearchQuery value);
    bool searchInCurrentFolder() const { return searchInCurrentFolder_; }
    void setSearchInCurrentFolder(bool value);
    const std::vector<SearchHit>& searchResults() const { return searchResults_; }
    void setSearchResults(std::vector<SearchHit> value);
    qint64 searchMatchCount() const { return searchMatchCount_; }
    void setSearchMatchCount(qint64 value);
    qint64 searchMatchBytes() const { return searchMatchBytes_; }
    void setSearchMatchBytes(qint64 value);
    bool isSearching() const { return isSearching_; }
    void setIsSearching(bool value);
    const std::shared_ptr<const SearchTask>& searchTask() const { return searchTask_; }
    void setSearchTask(std::shared_ptr<const SearchTask> value);
    const std::shared_ptr<CancelFlag>& searchCancel() const { return searchCancel_; }
    void setSearchCancel(std::shared_ptr<CancelFlag> value);
    int searchFocusRequests() const { return searchFocusRequests_; }
    void setSearchFocusRequests(int value);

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
    quint64 advanceTrashGeneration();
    quint64 advanceScanGeneration();

    // ---- Derived values ------------------------------------------------------
    // The folder the storage map shows: the last drilled folder, else the root.
    NodeRef currentFolder() const;
    // 0 without a tree; for a partial restored tree the nodes below the root,
    // else the root's file count.
    qint64 restoredItemCount() const { return restoredItemCount_; }
    double qmlRestoredItemCount() const { return static_cast<double>(restoredItemCount()); }
    // The notice shown over a restored tree that kept only its largest items.
    QString restoredScanNotice() const;
    bool isRemoving() const;
    // The largest recent files of the chosen window: from the live report
    // after a scan of this session, from the saved list after a restore.
    std::vector<ArrivalListing> arrivalFiles() const;
    QVariantList qmlArrivalFiles() const;

    // ---- Operations ------------------------------------------------------------
    // Scan run: starts a scan of the current scan root, or of `path` (which
    // becomes the scan root). An empty text from QML means the current root.
    Q_INVOKABLE void startScan();
    void startScan(const std::string& path);
    void startScan(const char* path) { startScan(std::string(path)); }
    Q_INVOKABLE void startScan(const QString& path);
    Q_INVOKABLE void cancelScan();
    // Restore: reads the saved last scan on a worker when there is no tree
    // and no scan runs.
    Q_INVOKABLE void restoreLastScanIfNeeded();

    // Disk facts.
    Q_INVOKABLE void refreshDisk();
    Q_INVOKABLE void refreshTrash();
    Q_INVOKABLE void startDiskMonitor();
    Q_INVOKABLE bool recheckAccess();
    // Whether the application is active (has a focused window); the watch
    // measures only then. Tests may decide it.
    void setActiveOverride(std::optional<bool> active);

    // Search.
    Q_INVOKABLE void runSearch();
    Q_INVOKABLE void requestSearchFocus();

    // Map navigation and arrival views.
    Q_INVOKABLE void drill(const corvalinth::NodeRef& node);
    Q_INVOKABLE void drillBack(int index);
    bool showOnMap(const std::string& path);
    bool showOnMap(const char* path) { return showOnMap(std::string(path)); }
    Q_INVOKABLE bool showOnMap(const QByteArray& path);
    void toggleMapFilter(MapFilter filter);
    Q_INVOKABLE void toggleMapFilter(const QString& rawValue);
    Q_INVOKABLE void refreshArrivalFolders();

    // ---- Measuring jobs (model/jobs) ------------------------------------------
    Q_INVOKABLE void measureJunk(bool deep);
    Q_INVOKABLE void findDuplicates();
    Q_INVOKABLE void scanApps();
    Q_INVOKABLE void cancelJunkScan();
    Q_INVOKABLE void cancelDuplicates();
    Q_INVOKABLE void cancelAppScan();
    bool isMeasuringAnything() const;
    bool canFindDuplicates() const;

    // ---- Reclaimable summary (model/reclaim) -------------------------------------
    Reclaimable reclaimable() const;
    DiskBands diskBands() const;
    corvalinth::ReclaimableRecord qmlReclaimable() const;
    corvalinth::DiskBandsRecord qmlDiskBands() const;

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
    corvalinth::Settings* qmlSettings() const { return settings_; }
    corvalinth::DiskInfo qmlDisk() const;
    bool qmlHasFullDiskAccess() const;
    QStringList qmlBlockedLocations() const;
    QStringList qmlUnmeasuredVolumes() const;
    corvalinth::TrashContentsRecord qmlTrash() const;
    double qmlTrashGeneration() const;
    bool qmlIsEmptyingTrash() const;
    corvalinth::Pane::Value qmlPane() const;
    void qmlSetPane(corvalinth::Pane::Value v);
    corvalinth::ScanState qmlScanState() const;
    corvalinth::ScanProgressRecord qmlProgress() const;
    corvalinth::NodeRef qmlRoot() const;
    QString qmlScanRootPath() const;
    QDateTime qmlRestoredFrom() const;
    bool qmlRestoredIsPartial() const;
    QStringList qmlStalledPaths() const;
    double qmlUnreadableCount() const;
    bool qmlLastScanWasPartial() const;
    double qmlScanGeneration() const;
    QVariantList qmlDrillPath() const;
    corvalinth::NodeRef qmlSelectedNode() const;
    void qmlSetSelectedNode(const corvalinth::NodeRef& v);
    QStringList qmlMapFilters() const;
    QVariantList qmlGrowth() const;
    QDateTime qmlGrowthSince() const;
    bool qmlGrowthCoverageDiffers() const;
    corvalinth::ArrivalsRecord qmlArrivalTotals() const;
    QVariantList qmlArrivalFolders() const;
    QString qmlArrivalWindow() const;
    void qmlSetArrivalWindow(const QString& v);
    QDateTime qmlArrivalsAsOf() const;
    QVariantList qmlRestoredArrivalFiles() const;
    corvalinth::SearchQueryRecord qmlSearchQuery() const;
    void qmlSetSearchQuery(const corvalinth::SearchQueryRecord& v);
    bool qmlSearchInCurrentFolder() const;
    void qmlSetSearchInCurrentFolder(bool v);
    QVariantList qmlSearchResults() const;
    double qmlSearchMatchCount() const;
    double qmlSearchMatchBytes() const;
    bool qmlIsSearching() const;
    int qmlSearchFocusRequests() const;
    void qmlSetSearchFocusRequests(int v);
    corvalinth::DuplicatesState* qmlDuplicates() const { return duplicates_; }
    corvalinth::JunkState* qmlJunk() const { return junk_; }
    corvalinth::AppsState* qmlApps() const { return apps_; }
    corvalinth::RemovalsState* qmlRemovals() const { return removals_; }

signals:
    void diskChanged();
    void hasFullDiskAccessChanged();
    void blockedLocationsChanged();
    void unmeasuredVolumesChanged();
    void trashChanged();
    void trashStampChanged();
    void trashGenerationChanged();
    void isEmptyingTrashChanged();
    void diskMonitorChanged();
    void activationObserverChanged();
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
    void scannerChanged();
    void drillPathChanged();
    void selectedNodeChanged();
    void mapFiltersChanged();
    void growthChanged();
    void growthSinceChanged();
    void growthCoverageDiffersChanged();
    void arrivalsChanged();
    void arrivalTotalsChanged();
    void arrivalFoldersChanged();
    void arrivalWindowChanged();
    void arrivalsAsOfChanged();
    void restoredArrivalFilesChanged();
    void restoredArrivalCutoffsChanged();
    void searchQueryChanged();
    void searchInCurrentFolderChanged();
    void searchResultsChanged();
    void searchMatchCountChanged();
    void searchMatchBytesChanged();
    void isSearchingChanged();
    void searchTaskChanged();
    void searchCancelChanged();
    void searchFocusRequestsChanged();
    void currentFolderChanged();
    void restoredItemCountChanged();
    void restoredScanNoticeChanged();
    void isRemovingChanged();
    void arrivalFilesChanged();
    void isMeasuringAnythingChanged();
    void canFindDuplicatesChanged();
    void reclaimableChanged();
    void diskBandsChanged();

private:
    AppModel();

    template <class T, class Signal>
    void storeOnChange(T& field, T value, Signal signal)
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*signal)();
    }
    template <class T, class Signal>
    void storeAlways(T& field, T value, Signal signal)
    {
        field = std::move(value);
        emit(this->*signal)();
    }
    // An engine's destructor may wait for its threads: the one replaced is
    // let go on a worker, never on the GUI thread.
    template <class T, class Signal>
    void storeEngine(std::shared_ptr<T>& field, std::shared_ptr<T> value, Signal signal)
    {
        std::shared_ptr<T> old = std::move(field);
        field = std::move(value);
        emit(this->*signal)();
        releaseEngine(std::move(old));
    }
    static void releaseEngine(std::shared_ptr<const void> engine);
    quint64 advance(quint64& counter, void (AppModel::*signal)());

    friend class ScanRun;
    void wireDerivedSignals();
    void wireCleanupSignals();

    // Scan run and restore.
    void beginScan(std::optional<std::string> path);
    void drainScanEvents(quint64 generation);
    void applyScanAnalysis(quint64 generation, const NodeRef& root, bool isComplete, const ScanProgress& progress,
                           int problems, const ScanAnalysis& analysis);
    void writeScanHistory(quint64 generation, const NodeRef& root, int problems, const ScanAnalysis& analysis);
    void rescanStale(const std::string& rootPath);
    void applyRestoredScan(const std::shared_ptr<FileTree>& tree, const ScanCache& cache);

    // Disk facts.
    bool isApplicationActive() const;
    void measureDisk();
    void watchVolume();

    DiskInfo disk_;
    bool hasFullDiskAccess_ = true;
    std::vector<std::string> blockedLocations_;
    std::vector<std::string> unmeasuredVolumes_;
    Trash::Contents trash_;
    std::optional<Trash::Stamp> trashStamp_;
    quint64 trashGeneration_ = 0;
    bool isEmptyingTrash_ = false;
    QTimer* diskMonitor_ = nullptr;
    QMetaObject::Connection activationObserver_;
    Pane::Value pane_ = Pane::Overview;
    ScanState scanState_;
    ScanProgress progress_;
    NodeRef root_;
    std::string scanRootPath_;
    QDateTime restoredFrom_;
    bool restoredIsPartial_ = false;
    std::vector<std::string> stalledPaths_;
    qint64 unreadableCount_ = 0;
    bool lastScanWasPartial_ = false;
    quint64 scanGeneration_ = 0;
    std::shared_ptr<Scanner> scanner_;
    std::vector<NodeRef> drillPath_;
    NodeRef selectedNode_;
    MapFilterSet mapFilters_;
    Settings* settings_ = nullptr; // a child, made in the constructor
    std::vector<GrowthEntry> growth_;
    QDateTime growthSince_;
    bool growthCoverageDiffers_ = false;
    ArrivalReport arrivals_;
    Arrivals arrivalTotals_;
    std::vector<ArrivalRollup::Entry> arrivalFolders_;
    ArrivalWindow arrivalWindow_ = ArrivalWindow::day;
    QDateTime arrivalsAsOf_;
    std::vector<ArrivalListing> restoredArrivalFiles_;
    ArrivalCutoffs restoredArrivalCutoffs_;
    SearchQuery searchQuery_;
    bool searchInCurrentFolder_ = false;
    std::vector<SearchHit> searchResults_;
    qint64 searchMatchCount_ = 0;
    qint64 searchMatchBytes_ = 0;
    bool isSearching_ = false;
    std::shared_ptr<const SearchTask> searchTask_;
    std::shared_ptr<CancelFlag> searchCancel_;
    int searchFocusRequests_ = 0;
    DuplicatesState* duplicates_ = nullptr; // a child, made in the constructor
    JunkState* junk_ = nullptr;             // a child, made in the constructor
    AppsState* apps_ = nullptr;             // a child, made in the constructor

    RunningApplicationsProvider runningApplications_;
    bool isRemovingShown_ = false; // the value isRemovingChanged last announced
    qint64 restoredItemCount_ = 0; // follows root_ and restoredIsPartial_

    // Shared so that a drain in progress keeps its run alive even when a
    // handler of one of its events starts another scan.
    std::shared_ptr<ScanRun> scanRun_;
    // The scan generation as workers may read it (the history write checks
    // it right before each file it writes).
    std::shared_ptr<std::atomic<quint64>> liveScanGeneration_ = std::make_shared<std::atomic<quint64>>(0);
    RemovalsState* removals_ = nullptr; // a child, made in the constructor
    std::optional<bool> activeOverride_;
    quint64 diskRefreshes_ = 0;
    bool watchMeasuring_ = false;
};

} // namespace corvalinth
