/*
 * Holds the growth and arrival values of the tree on show and derives two lists from them. The
 * arrival files are a binding that reads either the live report or the restored list, depending on
 * whether `arrivalsAsOf_` is valid. The arrival folders are a stored value instead: they are
 * gathered when the window changes or `refreshArrivalFolders` is called, so a new tree alone does
 * not renew them.
 */
#include "model/history/history_state.h"

#include "model/background.h"
#include "model/property_store.h"
#include "model/record_text.h"

#include <memory>

namespace corvalinth::model {
namespace {

constexpr std::size_t kArrivalFolderLimit = 6;
constexpr int kArrivalFolderDepth = 4;
// Limits the live listing only; a restored list is filtered by date but not shortened.
constexpr std::size_t kArrivalFileLimit = 100;

} // namespace

HistoryState::HistoryState(Tree tree, QObject* parent) : QObject(parent), tree_(std::move(tree))
{
    arrivalFiles_.setBinding([this] { return gatherArrivalFiles(); });
}

void HistoryState::setGrowth(std::vector<GrowthEntry> value)
{
    storeAlways(growth_, std::move(value));
}

void HistoryState::setGrowthSince(QDateTime value)
{
    growthSince_.setValue(std::move(value));
}

void HistoryState::setGrowthCoverageDiffers(bool value)
{
    growthCoverageDiffers_.setValue(value);
}

void HistoryState::setArrivals(ArrivalReport value)
{
    // This second reference keeps the old report alive through the store, which would otherwise
    // drop it on the calling thread.
    SharedReport old = arrivals_.value();
    storeAlways(arrivals_, SharedReport(std::make_shared<const ArrivalReport>(std::move(value))));
    // A report with neither files nor a tree is cheap to destroy, so it needs no worker.
    if (!old->files.empty() || old->tree)
        releaseInBackground(std::move(old));
}

void HistoryState::setArrivalTotals(Arrivals value)
{
    arrivalTotals_.setValue(std::move(value));
}

void HistoryState::setArrivalFolders(std::vector<ArrivalRollup::Entry> value)
{
    storeAlways(arrivalFolders_, std::move(value));
}

void HistoryState::setArrivalWindow(ArrivalWindow value)
{
    // Choosing the same window again must not walk the tree again.
    if (arrivalWindow_.value() == value)
        return;
    arrivalWindow_.setValue(value);
    refreshArrivalFolders();
}

void HistoryState::setArrivalsAsOf(QDateTime value)
{
    arrivalsAsOf_.setValue(std::move(value));
}

void HistoryState::setRestoredArrivalFiles(std::vector<ArrivalListing> value)
{
    storeAlways(restoredArrivalFiles_, std::move(value));
}

void HistoryState::setRestoredArrivalCutoffs(ArrivalCutoffs value)
{
    restoredArrivalCutoffs_.setValue(std::move(value));
}

std::vector<ArrivalListing> HistoryState::gatherArrivalFiles() const
{
    if (!arrivalsAsOf_.value().isValid())
        return arrivals_.value()->listings(arrivalWindow_.value(), kArrivalFileLimit);
    const std::int64_t from = cutoff(restoredArrivalCutoffs_.value(), arrivalWindow_.value());
    std::vector<ArrivalListing> out;
    // The cutoff itself counts as inside the window: with `from` at 1000, files created at 1000
    // and 1001 stay and one at 999 is left out.
    for (const auto& file : restoredArrivalFiles_.value())
        if (file.created.time_since_epoch().count() >= from)
            out.push_back(file);
    return out;
}

void HistoryState::refreshArrivalFolders()
{
    const NodeRef root = tree_();
    // Without a tree the stored rows are emptied, so none from a former tree stay behind.
    if (!root) {
        setArrivalFolders({});
        return;
    }
    setArrivalFolders(
        ArrivalRollup::entries(root.node(), arrivalWindow_.value(), kArrivalFolderLimit, kArrivalFolderDepth));
}

void HistoryState::clear()
{
    const ArrivalReport& live = arrivals();
    // An already blank report is not stored anew. `live` refers into the report being replaced, so
    // it must not be read after `setArrivals`. The chosen window is kept.
    if (!live.files.empty() || !live.isComplete || live.tree)
        setArrivals(ArrivalReport{});
    setArrivalTotals(Arrivals{});
    setArrivalFolders({});
    setArrivalsAsOf(QDateTime());
    setRestoredArrivalFiles({});
    setGrowth({});
    setGrowthSince(QDateTime());
    setGrowthCoverageDiffers(false);
}

QString HistoryState::qmlArrivalWindow() const
{
    return shownText(rawValue(arrivalWindow_.value()));
}

void HistoryState::qmlSetArrivalWindow(const QString& v)
{
    // Text that names no window is ignored and the current choice stays.
    if (auto window = arrivalWindowFromRawValue(v.toStdString()))
        setArrivalWindow(*window);
}

} // namespace corvalinth::model
