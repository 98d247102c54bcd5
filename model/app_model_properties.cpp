// The stored properties of the model: plain setters that follow the
// notification rule, and QML's converted reads and writes.
#include "model/app_model.h"

#include "model/background.h"
#include "model/property_store.h"
#include "model/list_conversion.h"

#include <algorithm>

namespace corvalinth::model {

// Takes whatever C++ callers pass; the check for a real pane sits in qmlSetPane(), in front of
// this setter.
void AppModel::setPane(Pane::Value value)
{
    pane_.setValue(std::move(value));
}

void AppModel::setScanState(ScanState value)
{
    scanState_.setValue(std::move(value));
}

// Progress, root, drill path and selected node go through storeAlways(). Do not swap it for
// setValue(): on a Qt bindable property that compares values which have operator== and stays
// silent when they are equal.
void AppModel::setProgress(ScanProgress value)
{
    storeAlways(progress_, std::move(value));
}

void AppModel::setRoot(NodeRef value)
{
    storeAlways(root_, std::move(value));
}

void AppModel::setScanRootPath(std::string value)
{
    scanRootPath_.setValue(std::move(value));
}

void AppModel::setRestoredFrom(QDateTime value)
{
    restoredFrom_.setValue(std::move(value));
}

void AppModel::setRestoredIsPartial(bool value)
{
    restoredIsPartial_.setValue(std::move(value));
}

void AppModel::setStalledPaths(std::vector<std::string> value)
{
    stalledPaths_.setValue(std::move(value));
}

void AppModel::setUnreadableCount(qint64 value)
{
    unreadableCount_.setValue(std::move(value));
}

void AppModel::setLastScanWasPartial(bool value)
{
    lastScanWasPartial_.setValue(std::move(value));
}

void AppModel::setScanGeneration(quint64 value)
{
    scanGeneration_.setValue(std::move(value));
}

// Ownership is shared, so a job that holds its own copy of the pointer keeps the old scanner alive
// after the swap.
void AppModel::setScanner(std::shared_ptr<Scanner> value)
{
    replaceEngine(scanner_, std::move(value));
}

void AppModel::setDrillPath(std::vector<NodeRef> value)
{
    storeAlways(drillPath_, std::move(value));
}

void AppModel::setSelectedNode(NodeRef value)
{
    storeAlways(selectedNode_, std::move(value));
}

void AppModel::setMapFilters(MapFilterSet value)
{
    mapFilters_.setValue(std::move(value));
}

// ---- QML ----------------------------------------------------------------

corvalinth::model::Pane::Value AppModel::qmlPane() const
{
    return pane_.value();
}

// A number outside Pane::all leaves the pane as it was, and no change signal tells QML that its
// write was dropped.
void AppModel::qmlSetPane(corvalinth::model::Pane::Value v)
{
    // QML can hand over any number; only a real pane is taken.
    if (std::find(Pane::all.begin(), Pane::all.end(), v) != Pane::all.end())
        setPane(v);
}

corvalinth::model::ScanState AppModel::qmlScanState() const
{
    return scanState_.value();
}

corvalinth::model::ScanProgressRecord AppModel::qmlProgress() const
{
    return ScanProgressRecord(progress_.value());
}

corvalinth::model::NodeRef AppModel::qmlRoot() const
{
    return root_.value();
}

// Converted for display at each read; scanRootPath_ keeps the string exactly as it was set.
QString AppModel::qmlScanRootPath() const
{
    return shownText(scanRootPath_.value());
}

QDateTime AppModel::qmlRestoredFrom() const
{
    return restoredFrom_.value();
}

bool AppModel::qmlRestoredIsPartial() const
{
    return restoredIsPartial_.value();
}

QStringList AppModel::qmlStalledPaths() const
{
    return shownTexts(stalledPaths_.value());
}

// A double is QML's number type and holds whole numbers exactly up to 2^53 (9007199254740992); one
// more than that would read back as 9007199254740992.
double AppModel::qmlUnreadableCount() const
{
    return unreadableCount_.value();
}

bool AppModel::qmlLastScanWasPartial() const
{
    return lastScanWasPartial_.value();
}

double AppModel::qmlScanGeneration() const
{
    return scanGeneration_.value();
}

// Returns a list by value, so QML code that loops over it should read the property once and keep
// the result.
QVariantList AppModel::qmlDrillPath() const
{
    return variantList(drillPath_.value());
}

corvalinth::model::NodeRef AppModel::qmlSelectedNode() const
{
    return selectedNode_.value();
}

// Uses the same setter as C++, so a pick made in QML is stored and announced by the same rule.
void AppModel::qmlSetSelectedNode(const corvalinth::model::NodeRef& v)
{
    setSelectedNode(v);
}

QStringList AppModel::qmlMapFilters() const
{
    return mapFilterNames(mapFilters_.value());
}

} // namespace corvalinth::model
