// The stored properties of the model: plain setters that follow the
// notification rule, and QML's converted reads and writes.
#include "model/app_model.h"

#include "model/background.h"
#include "model/property_store.h"
#include "model/list_conversion.h"

#include <algorithm>

namespace corvalinth {

void AppModel::setPane(Pane::Value value)
{
    storeOnChange(this, pane_, std::move(value), &AppModel::paneChanged);
}

void AppModel::setScanState(ScanState value)
{
    storeOnChange(this, scanState_, std::move(value), &AppModel::scanStateChanged);
}

void AppModel::setProgress(ScanProgress value)
{
    storeAlways(this, progress_, std::move(value), &AppModel::progressChanged);
}

void AppModel::setRoot(NodeRef value)
{
    storeAlways(this, root_, std::move(value), &AppModel::rootChanged);
}

void AppModel::setScanRootPath(std::string value)
{
    storeOnChange(this, scanRootPath_, std::move(value), &AppModel::scanRootPathChanged);
}

void AppModel::setRestoredFrom(QDateTime value)
{
    storeOnChange(this, restoredFrom_, std::move(value), &AppModel::restoredFromChanged);
}

void AppModel::setRestoredIsPartial(bool value)
{
    storeOnChange(this, restoredIsPartial_, std::move(value), &AppModel::restoredIsPartialChanged);
}

void AppModel::setStalledPaths(std::vector<std::string> value)
{
    storeOnChange(this, stalledPaths_, std::move(value), &AppModel::stalledPathsChanged);
}

void AppModel::setUnreadableCount(qint64 value)
{
    storeOnChange(this, unreadableCount_, std::move(value), &AppModel::unreadableCountChanged);
}

void AppModel::setLastScanWasPartial(bool value)
{
    storeOnChange(this, lastScanWasPartial_, std::move(value), &AppModel::lastScanWasPartialChanged);
}

void AppModel::setScanGeneration(quint64 value)
{
    storeOnChange(this, scanGeneration_, std::move(value), &AppModel::scanGenerationChanged);
}

void AppModel::setScanner(std::shared_ptr<Scanner> value)
{
    replaceEngine(scanner_, std::move(value));
    emit scannerChanged();
}

void AppModel::setDrillPath(std::vector<NodeRef> value)
{
    storeAlways(this, drillPath_, std::move(value), &AppModel::drillPathChanged);
}

void AppModel::setSelectedNode(NodeRef value)
{
    storeAlways(this, selectedNode_, std::move(value), &AppModel::selectedNodeChanged);
}

void AppModel::setMapFilters(MapFilterSet value)
{
    storeOnChange(this, mapFilters_, std::move(value), &AppModel::mapFiltersChanged);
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

} // namespace corvalinth
