// The stored properties of the model: plain setters that follow the
// notification rule, and QML's converted reads and writes.
#include "model/app_model.h"

#include "model/background.h"
#include "model/list_conversion.h"

#include <algorithm>

namespace corvalinth {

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

void AppModel::setDuplicateGroups(std::vector<DuplicateGroup> value)
{
    storeAlways(duplicateGroups_, std::move(value), &AppModel::duplicateGroupsChanged);
}

void AppModel::setDuplicateState(ScanState value)
{
    storeOnChange(duplicateState_, std::move(value), &AppModel::duplicateStateChanged);
}

void AppModel::setDuplicateProgress(DuplicateProgress value)
{
    storeAlways(duplicateProgress_, std::move(value), &AppModel::duplicateProgressChanged);
}

void AppModel::setSelectedDuplicates(std::set<std::string> value)
{
    storeOnChange(selectedDuplicates_, std::move(value), &AppModel::selectedDuplicatesChanged);
}

void AppModel::setDuplicateFinder(std::shared_ptr<DuplicateFinder> value)
{
    storeEngine(duplicateFinder_, std::move(value), &AppModel::duplicateFinderChanged);
}

void AppModel::setDuplicateGeneration(quint64 value)
{
    storeOnChange(duplicateGeneration_, std::move(value), &AppModel::duplicateGenerationChanged);
}

void AppModel::setJunk(DevJunkScanner::Results value)
{
    storeAlways(junk_, std::move(value), &AppModel::junkChanged);
}

void AppModel::setJunkState(ScanState value)
{
    storeOnChange(junkState_, std::move(value), &AppModel::junkStateChanged);
}

void AppModel::setJunkStatus(std::string value)
{
    storeOnChange(junkStatus_, std::move(value), &AppModel::junkStatusChanged);
}

void AppModel::setSelectedJunk(std::set<std::string> value)
{
    storeOnChange(selectedJunk_, std::move(value), &AppModel::selectedJunkChanged);
}

void AppModel::setSelectedNodeModules(std::set<std::string> value)
{
    storeOnChange(selectedNodeModules_, std::move(value), &AppModel::selectedNodeModulesChanged);
}

void AppModel::setJunkScanner(std::shared_ptr<DevJunkScanner> value)
{
    storeEngine(junkScanner_, std::move(value), &AppModel::junkScannerChanged);
}

void AppModel::setJunkGeneration(quint64 value)
{
    storeOnChange(junkGeneration_, std::move(value), &AppModel::junkGenerationChanged);
}

void AppModel::setJunkMeasuredOnce(bool value)
{
    storeOnChange(junkMeasuredOnce_, std::move(value), &AppModel::junkMeasuredOnceChanged);
}

void AppModel::setJunkScanIsDeep(bool value)
{
    storeOnChange(junkScanIsDeep_, std::move(value), &AppModel::junkScanIsDeepChanged);
}

void AppModel::setApps(std::vector<InstalledApp> value)
{
    storeAlways(apps_, std::move(value), &AppModel::appsChanged);
}

void AppModel::setLeftovers(std::vector<Leftover> value)
{
    storeAlways(leftovers_, std::move(value), &AppModel::leftoversChanged);
}

void AppModel::setUnclaimed(std::vector<Leftover> value)
{
    storeAlways(unclaimed_, std::move(value), &AppModel::unclaimedChanged);
}

void AppModel::setAppSearchWasComplete(bool value)
{
    storeOnChange(appSearchWasComplete_, std::move(value), &AppModel::appSearchWasCompleteChanged);
}

void AppModel::setAppIcons(std::map<std::string, std::string> value)
{
    storeOnChange(appIcons_, std::move(value), &AppModel::appIconsChanged);
}

void AppModel::setAppsState(ScanState value)
{
    storeOnChange(appsState_, std::move(value), &AppModel::appsStateChanged);
}

void AppModel::setAppsProgress(AppScanProgress value)
{
    storeOnChange(appsProgress_, std::move(value), &AppModel::appsProgressChanged);
}

void AppModel::setSelectedLeftovers(std::set<std::string> value)
{
    storeOnChange(selectedLeftovers_, std::move(value), &AppModel::selectedLeftoversChanged);
}

void AppModel::setSelectedUnclaimed(std::set<std::string> value)
{
    storeOnChange(selectedUnclaimed_, std::move(value), &AppModel::selectedUnclaimedChanged);
}

void AppModel::setSelectedSupportItems(std::set<std::string> value)
{
    storeOnChange(selectedSupportItems_, std::move(value), &AppModel::selectedSupportItemsChanged);
}

void AppModel::setAppInventory(std::shared_ptr<AppInventory> value)
{
    storeEngine(appInventory_, std::move(value), &AppModel::appInventoryChanged);
}

void AppModel::setAppsGeneration(quint64 value)
{
    storeOnChange(appsGeneration_, std::move(value), &AppModel::appsGenerationChanged);
}

void AppModel::setAppsMeasuredOnce(bool value)
{
    storeOnChange(appsMeasuredOnce_, std::move(value), &AppModel::appsMeasuredOnceChanged);
}

void AppModel::setLastOutcome(std::optional<Trash::Outcome> value)
{
    storeAlways(lastOutcome_, std::move(value), &AppModel::lastOutcomeChanged);
}

void AppModel::setRemovingAppID(std::optional<std::string> value)
{
    storeOnChange(removingAppID_, std::move(value), &AppModel::removingAppIDChanged);
}

void AppModel::setRemovalProgress(std::optional<RemovalProgress> value)
{
    storeAlways(removalProgress_, std::move(value), &AppModel::removalProgressChanged);
}

void AppModel::setRemovalGeneration(quint64 value)
{
    storeOnChange(removalGeneration_, std::move(value), &AppModel::removalGenerationChanged);
}

// ---- QML ----------------------------------------------------------------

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

corvalinth::ScanState AppModel::qmlDuplicateState() const
{
    return duplicateState_;
}

corvalinth::DuplicateProgressRecord AppModel::qmlDuplicateProgress() const
{
    return DuplicateProgressRecord(duplicateProgress_);
}

QStringList AppModel::qmlSelectedDuplicates() const
{
    return shownTexts(selectedDuplicates_);
}

void AppModel::qmlSetSelectedDuplicates(const QStringList& v)
{
    setSelectedDuplicates(textSet(v));
}

double AppModel::qmlDuplicateGeneration() const
{
    return duplicateGeneration_;
}

corvalinth::ScanState AppModel::qmlJunkState() const
{
    return junkState_;
}

QString AppModel::qmlJunkStatus() const
{
    return shownText(junkStatus_);
}

QStringList AppModel::qmlSelectedJunk() const
{
    return shownTexts(selectedJunk_);
}

void AppModel::qmlSetSelectedJunk(const QStringList& v)
{
    setSelectedJunk(textSet(v));
}

QStringList AppModel::qmlSelectedNodeModules() const
{
    return shownTexts(selectedNodeModules_);
}

void AppModel::qmlSetSelectedNodeModules(const QStringList& v)
{
    setSelectedNodeModules(textSet(v));
}

double AppModel::qmlJunkGeneration() const
{
    return junkGeneration_;
}

bool AppModel::qmlJunkMeasuredOnce() const
{
    return junkMeasuredOnce_;
}

bool AppModel::qmlJunkScanIsDeep() const
{
    return junkScanIsDeep_;
}

bool AppModel::qmlAppSearchWasComplete() const
{
    return appSearchWasComplete_;
}

QVariantMap AppModel::qmlAppIcons() const
{
    return variantMap(appIcons_);
}

corvalinth::ScanState AppModel::qmlAppsState() const
{
    return appsState_;
}

corvalinth::AppScanProgressRecord AppModel::qmlAppsProgress() const
{
    return AppScanProgressRecord(appsProgress_);
}

QStringList AppModel::qmlSelectedLeftovers() const
{
    return shownTexts(selectedLeftovers_);
}

void AppModel::qmlSetSelectedLeftovers(const QStringList& v)
{
    setSelectedLeftovers(textSet(v));
}

QStringList AppModel::qmlSelectedUnclaimed() const
{
    return shownTexts(selectedUnclaimed_);
}

void AppModel::qmlSetSelectedUnclaimed(const QStringList& v)
{
    setSelectedUnclaimed(textSet(v));
}

QStringList AppModel::qmlSelectedSupportItems() const
{
    return shownTexts(selectedSupportItems_);
}

void AppModel::qmlSetSelectedSupportItems(const QStringList& v)
{
    setSelectedSupportItems(textSet(v));
}

double AppModel::qmlAppsGeneration() const
{
    return appsGeneration_;
}

bool AppModel::qmlAppsMeasuredOnce() const
{
    return appsMeasuredOnce_;
}

QVariant AppModel::qmlLastOutcome() const
{
    return optionalRecord<TrashOutcomeRecord>(lastOutcome_);
}

QString AppModel::qmlRemovingAppID() const
{
    return removingAppID_ ? shownText(*removingAppID_) : QString();
}

QVariant AppModel::qmlRemovalProgress() const
{
    return removalProgress_ ? QVariant::fromValue(*removalProgress_) : QVariant();
}

double AppModel::qmlRemovalGeneration() const
{
    return removalGeneration_;
}

} // namespace corvalinth
