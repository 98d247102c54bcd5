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
