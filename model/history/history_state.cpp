#include "model/history/history_state.h"

#include "model/background.h"
#include "model/property_store.h"
#include "model/record_text.h"

#include <memory>

namespace corvalinth {
namespace {

constexpr std::size_t kArrivalFolderLimit = 6;
constexpr int kArrivalFolderDepth = 4;
constexpr std::size_t kArrivalFileLimit = 100;

} // namespace

HistoryState::HistoryState(Tree tree, QObject* parent) : QObject(parent), tree_(std::move(tree))
{
    for (auto source :
         {&HistoryState::arrivalsChanged, &HistoryState::arrivalWindowChanged, &HistoryState::arrivalsAsOfChanged,
          &HistoryState::restoredArrivalFilesChanged, &HistoryState::restoredArrivalCutoffsChanged})
        connect(this, source, this, &HistoryState::arrivalFilesChanged);
}

void HistoryState::setGrowth(std::vector<GrowthEntry> value)
{
    storeAlways(this, growth_, std::move(value), &HistoryState::growthChanged);
}

void HistoryState::setGrowthSince(QDateTime value)
{
    storeOnChange(this, growthSince_, std::move(value), &HistoryState::growthSinceChanged);
}

void HistoryState::setGrowthCoverageDiffers(bool value)
{
    storeOnChange(this, growthCoverageDiffers_, value, &HistoryState::growthCoverageDiffersChanged);
}

void HistoryState::setArrivals(ArrivalReport value)
{
    ArrivalReport old = std::exchange(arrivals_, std::move(value));
    emit arrivalsChanged();
    if (!old.files.empty() || old.tree)
        releaseInBackground(std::make_shared<ArrivalReport>(std::move(old)));
}

void HistoryState::setArrivalTotals(Arrivals value)
{
    storeOnChange(this, arrivalTotals_, std::move(value), &HistoryState::arrivalTotalsChanged);
}

void HistoryState::setArrivalFolders(std::vector<ArrivalRollup::Entry> value)
{
    storeAlways(this, arrivalFolders_, std::move(value), &HistoryState::arrivalFoldersChanged);
}

void HistoryState::setArrivalWindow(ArrivalWindow value)
{
    if (arrivalWindow_ == value)
        return;
    arrivalWindow_ = value;
    emit arrivalWindowChanged();
    refreshArrivalFolders();
}

void HistoryState::setArrivalsAsOf(QDateTime value)
{
    storeOnChange(this, arrivalsAsOf_, std::move(value), &HistoryState::arrivalsAsOfChanged);
}

void HistoryState::setRestoredArrivalFiles(std::vector<ArrivalListing> value)
{
    storeAlways(this, restoredArrivalFiles_, std::move(value), &HistoryState::restoredArrivalFilesChanged);
}

void HistoryState::setRestoredArrivalCutoffs(ArrivalCutoffs value)
{
    storeOnChange(this, restoredArrivalCutoffs_, std::move(value), &HistoryState::restoredArrivalCutoffsChanged);
}

std::vector<ArrivalListing> HistoryState::arrivalFiles() const
{
    if (!arrivalsAsOf_.isValid())
        return arrivals_.listings(arrivalWindow_, kArrivalFileLimit);
    const std::int64_t from = cutoff(restoredArrivalCutoffs_, arrivalWindow_);
    std::vector<ArrivalListing> out;
    for (const auto& file : restoredArrivalFiles_)
        if (file.created.time_since_epoch().count() >= from)
            out.push_back(file);
    return out;
}

void HistoryState::refreshArrivalFolders()
{
    const NodeRef root = tree_();
    if (!root) {
        setArrivalFolders({});
        return;
    }
    setArrivalFolders(ArrivalRollup::entries(root.node(), arrivalWindow_, kArrivalFolderLimit, kArrivalFolderDepth));
}

void HistoryState::clear()
{
    if (!arrivals_.files.empty() || !arrivals_.isComplete || arrivals_.tree)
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
    return shownText(rawValue(arrivalWindow_));
}

void HistoryState::qmlSetArrivalWindow(const QString& v)
{
    if (auto window = arrivalWindowFromRawValue(v.toStdString()))
        setArrivalWindow(*window);
}

} // namespace corvalinth
