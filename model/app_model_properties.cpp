// The stored properties of the model: plain setters that follow the
// notification rule, and QML's converted reads and writes.
#include "model/app_model.h"

#include "model/background.h"
#include "model/list_conversion.h"

#include <QTimer>

#include <algorithm>

namespace corvalinth {

void AppModel::setDisk(DiskInfo value)
{
    storeOnChange(disk_, std::move(value), &AppModel::diskChanged);
}

void AppModel::setHasFullDiskAccess(bool value)
{
    storeOnChange(hasFullDiskAccess_, std::move(value), &AppModel::hasFullDiskAccessChanged);
}

void AppModel::setBlockedLocations(std::vector<std::string> value)
{
    storeOnChange(blockedLocations_, std::move(value), &AppModel::blockedLocationsChanged);
}

void AppModel::setUnmeasuredVolumes(std::vector<std::string> value)
{
    storeOnChange(unmeasuredVolumes_, std::move(value), &AppModel::unmeasuredVolumesChanged);
}

void AppModel::setTrash(Trash::Contents value)
{
    storeAlways(trash_, std::move(value), &AppModel::trashChanged);
}

void AppModel::setTrashStamp(std::optional<Trash::Stamp> value)
{
    storeOnChange(trashStamp_, std::move(value), &AppModel::trashStampChanged);
}

void AppModel::setTrashGeneration(quint64 value)
{
    storeOnChange(trashGeneration_, std::move(value), &AppModel::trashGenerationChanged);
}

void AppModel::setIsEmptyingTrash(bool value)
{
    storeOnChange(isEmptyingTrash_, std::move(value), &AppModel::isEmptyingTrashChanged);
}

void AppModel::setDiskMonitor(QTimer* value)
{
    storeOnChange(diskMonitor_, std::move(value), &AppModel::diskMonitorChanged);
}

void AppModel::setActivationObserver(QMetaObject::Connection value)
{
    storeAlways(activationObserver_, std::move(value), &AppModel::activationObserverChanged);
}

void AppModel::setPane(Pane::Value value)
{
    storeOnChange(pane_, std::move(value), &AppModel::paneChanged);
}

void AppModel::setScanState(ScanState value)
{
    storeOnChange(scanState_, std::move(value), &AppModel::scanStateChanged);
}

void AppModel::setProgress(ScanProgress value)
{
    storeAlways(progress_, std::move(value), &AppModel::progressChanged);
}

void AppModel::setRoot(NodeRef value)
{
    storeAlways(root_, std::move(value), &AppModel::rootChanged);
}

void AppModel::setScanRootPath(std::string value)
{
    storeOnChange(scanRootPath_, std::move(value), &AppModel::scanRootPathChanged);
}

void AppModel::setRestoredFrom(QDateTime value)
{
    storeOnChange(restoredFrom_, std::move(value), &AppModel::restoredFromChanged);
}

void AppModel::setRestoredIsPartial(bool value)
{
    storeOnChange(restoredIsPartial_, std::move(value), &AppModel::restoredIsPartialChanged);
}

void AppModel::setStalledPaths(std::vector<std::string> value)
{
    storeOnChange(stalledPaths_, std::move(value), &AppModel::stalledPathsChanged);
}

void AppModel::setUnreadableCount(qint64 value)
{
    storeOnChange(unreadableCount_, std::move(value), &AppModel::unreadableCountChanged);
}

void AppModel::setLastScanWasPartial(bool value)
{
    storeOnChange(lastScanWasPartial_, std::move(value), &AppModel::lastScanWasPartialChanged);
}

void AppModel::setScanGeneration(quint64 value)
{
    storeOnChange(scanGeneration_, std::move(value), &AppModel::scanGenerationChanged);
}

void AppModel::setScanner(std::shared_ptr<Scanner> value)
{
    storeEngine(scanner_, std::move(value), &AppModel::scannerChanged);
}

void AppModel::setDrillPath(std::vector<NodeRef> value)
{
    storeAlways(drillPath_, std::move(value), &AppModel::drillPathChanged);
}

void AppModel::setSelectedNode(NodeRef value)
{
    storeAlways(selectedNode_, std::move(value), &AppModel::selectedNodeChanged);
}

void AppModel::setMapFilters(MapFilterSet value)
{
    storeOnChange(mapFilters_, std::move(value), &AppModel::mapFiltersChanged);
}

void AppModel::setGrowth(std::vector<GrowthEntry> value)
{
    storeAlways(growth_, std::move(value), &AppModel::growthChanged);
}

void AppModel::setGrowthSince(QDateTime value)
{
    storeOnChange(growthSince_, std::move(value), &AppModel::growthSinceChanged);
}

void AppModel::setGrowthCoverageDiffers(bool value)
{
    storeOnChange(growthCoverageDiffers_, std::move(value), &AppModel::growthCoverageDiffersChanged);
}

void AppModel::setArrivals(ArrivalReport value)
{
    storeAlways(arrivals_, std::move(value), &AppModel::arrivalsChanged);
}

void AppModel::setArrivalTotals(Arrivals value)
{
    storeOnChange(arrivalTotals_, std::move(value), &AppModel::arrivalTotalsChanged);
}

void AppModel::setArrivalFolders(std::vector<ArrivalRollup::Entry> value)
{
    storeAlways(arrivalFolders_, std::move(value), &AppModel::arrivalFoldersChanged);
}

void AppModel::setArrivalsAsOf(QDateTime value)
{
    storeOnChange(arrivalsAsOf_, std::move(value), &AppModel::arrivalsAsOfChanged);
}

void AppModel::setRestoredArrivalFiles(std::vector<ArrivalListing> value)
{
    storeAlways(restoredArrivalFiles_, std::move(value), &AppModel::restoredArrivalFilesChanged);
}

void AppModel::setRestoredArrivalCutoffs(ArrivalCutoffs value)
{
    storeOnChange(restoredArrivalCutoffs_, std::move(value), &AppModel::restoredArrivalCutoffsChanged);
}

void AppModel::setSearchResults(std::vector<SearchHit> value)
{
    storeAlways(searchResults_, std::move(value), &AppModel::searchResultsChanged);
}

void AppModel::setSearchMatchCount(qint64 value)
{
    storeOnChange(searchMatchCount_, std::move(value), &AppModel::searchMatchCountChanged);
}

void AppModel::setSearchMatchBytes(qint64 value)
{
    storeOnChange(searchMatchBytes_, std::move(value), &AppModel::searchMatchBytesChanged);
}

void AppModel::setIsSearching(bool value)
{
    storeOnChange(isSearching_, std::move(value), &AppModel::isSearchingChanged);
}

void AppModel::setSearchTask(std::shared_ptr<const SearchTask> value)
{
    storeOnChange(searchTask_, std::move(value), &AppModel::searchTaskChanged);
}

void AppModel::setSearchCancel(std::shared_ptr<CancelFlag> value)
{
    storeOnChange(searchCancel_, std::move(value), &AppModel::searchCancelChanged);
}

void AppModel::setSearchFocusRequests(int value)
{
    storeOnChange(searchFocusRequests_, std::move(value), &AppModel::searchFocusRequestsChanged);
}

// ---- QML ----------------------------------------------------------------

corvalinth::DiskInfo AppModel::qmlDisk() const
{
    return disk_;
}

bool AppModel::qmlHasFullDiskAccess() const
{
    return hasFullDiskAccess_;
}

QStringList AppModel::qmlBlockedLocations() const
{
    return shownTexts(blockedLocations_);
}

QStringList AppModel::qmlUnmeasuredVolumes() const
{
    return shownTexts(unmeasuredVolumes_);
}

corvalinth::TrashContentsRecord AppModel::qmlTrash() const
{
    return TrashContentsRecord(trash_);
}

double AppModel::qmlTrashGeneration() const
{
    return trashGeneration_;
}

bool AppModel::qmlIsEmptyingTrash() const
{
    return isEmptyingTrash_;
}

corvalinth::Pane::Value AppModel::qmlPane() const
{
    return pane_;
}

void AppModel::qmlSetPane(corvalinth::Pane::Value v)
{
    // QML can hand over any number; only a real pane is taken.
    if (std::find(Pane::all.begin(), Pane::all.end(), v) != Pane::all.end())
        setPane(v);
}

corvalinth::ScanState AppModel::qmlScanState() const
{
    return scanState_;
}

corvalinth::ScanProgressRecord AppModel::qmlProgress() const
{
    return ScanProgressRecord(progress_);
}

corvalinth::NodeRef AppModel::qmlRoot() const
{
    return root_;
}

QString AppModel::qmlScanRootPath() const
{
    return shownText(scanRootPath_);
}

QDateTime AppModel::qmlRestoredFrom() const
{
    return restoredFrom_;
}

bool AppModel::qmlRestoredIsPartial() const
{
    return restoredIsPartial_;
}

QStringList AppModel::qmlStalledPaths() const
{
    return shownTexts(stalledPaths_);
}

double AppModel::qmlUnreadableCount() const
{
    return unreadableCount_;
}

bool AppModel::qmlLastScanWasPartial() const
{
    return lastScanWasPartial_;
}

double AppModel::qmlScanGeneration() const
{
    return scanGeneration_;
}

QVariantList AppModel::qmlDrillPath() const
{
    return variantList(drillPath_);
}

corvalinth::NodeRef AppModel::qmlSelectedNode() const
{
    return selectedNode_;
}

void AppModel::qmlSetSelectedNode(const corvalinth::NodeRef& v)
{
    setSelectedNode(v);
}

QStringList AppModel::qmlMapFilters() const
{
    return mapFilterNames(mapFilters_);
}

QVariantList AppModel::qmlGrowth() const
{
    return recordList<GrowthEntryRecord>(growth_);
}

QDateTime AppModel::qmlGrowthSince() const
{
    return growthSince_;
}

bool AppModel::qmlGrowthCoverageDiffers() const
{
    return growthCoverageDiffers_;
}

corvalinth::ArrivalsRecord AppModel::qmlArrivalTotals() const
{
    return ArrivalsRecord(arrivalTotals_);
}

QVariantList AppModel::qmlArrivalFolders() const
{
    return recordList<ArrivalFolderRecord>(arrivalFolders_);
}

QString AppModel::qmlArrivalWindow() const
{
    return shownText(rawValue(arrivalWindow_));
}

QDateTime AppModel::qmlArrivalsAsOf() const
{
    return arrivalsAsOf_;
}

QVariantList AppModel::qmlRestoredArrivalFiles() const
{
    return recordList<ArrivalListingRecord>(restoredArrivalFiles_);
}

corvalinth::SearchQueryRecord AppModel::qmlSearchQuery() const
{
    return SearchQueryRecord(searchQuery_);
}

void AppModel::qmlSetSearchQuery(const corvalinth::SearchQueryRecord& v)
{
    setSearchQuery(v.value());
}

bool AppModel::qmlSearchInCurrentFolder() const
{
    return searchInCurrentFolder_;
}

void AppModel::qmlSetSearchInCurrentFolder(bool v)
{
    setSearchInCurrentFolder(v);
}

QVariantList AppModel::qmlSearchResults() const
{
    return recordList<SearchHitRecord>(searchResults_);
}

double AppModel::qmlSearchMatchCount() const
{
    return searchMatchCount_;
}

double AppModel::qmlSearchMatchBytes() const
{
    return searchMatchBytes_;
}

bool AppModel::qmlIsSearching() const
{
    return isSearching_;
}

int AppModel::qmlSearchFocusRequests() const
{
    return searchFocusRequests_;
}

void AppModel::qmlSetSearchFocusRequests(int v)
{
    setSearchFocusRequests(v);
}

} // namespace corvalinth
