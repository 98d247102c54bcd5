/*
 * Turns the gathered model values into the texts, numbers and rows that QML shows, and carries the
 * page's clicks back to the model. follow() binds five inputs; when one changes, its notifier runs
 * the matching refresh method, which calls the rule functions and stores their results. Buttons
 * and rows come back from QML as indexes into side vectors, so each refresh must rebuild those
 * vectors together with the visible list. The chosen view and the expanded flag belong to the page
 * and not to the model, so the methods that change them call refreshChanges() themselves.
 */
#include "overview_state.h"

#include "biggest_rules.h"
#include "change_rules.h"
#include "disk_card_rules.h"
#include "model/app_model.h"
#include "kit/text/relative_time.h"
#include "notice_rules.h"
#include "overview_inputs.h"
#include "platform/xdg_paths.h"
#include "reclaim_rules.h"
#include "storage/format/size_format.h"
#include "tile_rules.h"

#include <QDateTime>

namespace corvalinth::screens::understand::overview {

namespace {
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string homePath()
{
    return platform::homeFolder();
}

// The name "review" comes back from QML through openLargest, which compares against it, so both
// places must agree. The return after the switch answers a value that matches no case.
const char* costName(CostClass cost)
{
    switch (cost) {
    case CostClass::safe: return "safe";
    case CostClass::rebuilds: return "rebuilds";
    case CostClass::review: return "review";
    }
    return "safe";
}

// tileAction compares against these exact strings. A name changed here alone would leave its
// button doing nothing, since an unknown action falls through every test there.
const char* actionName(TileAction action)
{
    switch (action) {
    case TileAction::measure: return "measure";
    case TileAction::review: return "review";
    case TileAction::scanHome: return "scanHome";
    case TileAction::openTrash: return "openTrash";
    case TileAction::emptyTrash: return "emptyTrash";
    }
    return "";
}

const char* lookName(TileLook look)
{
    switch (look) {
    case TileLook::measuring: return "measuring";
    case TileLook::measured: return "measured";
    case TileLook::notMeasured: return "notMeasured";
    }
    return "";
}

// A row's identity: the exact bytes of its path or name, one character per
// byte, so two names that differ only in bytes that are not UTF-8 stay apart.
QString keyOf(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// The path goes out twice: as the key that identifies the row, and as raw bytes for hovering and
// for reaching the file. The name is for display only, so losing undecodable bytes in it does no
// harm.
QVariantMap changeRow(const std::string& path, const std::string& name, const std::string& suffix,
                      const std::string& figure)
{
    return {{"key", keyOf(path)},
            {"path", QByteArray(path.data(), qsizetype(path.size()))},
            {"name", qs(name)},
            {"suffix", qs(suffix)},
            {"figure", qs(figure)}};
}
} // namespace

OverviewState::OverviewState(QObject* parent) : OverviewState(model::AppModel::instance(), parent) {}

OverviewState::OverviewState(model::AppModel* model, QObject* parent) : QObject(parent), model_(model)
{
    // The bindings must exist before refresh() reads their values. Notifiers answer only later
    // changes, so the first fill has to be made by hand.
    follow();
    refresh();
}

OverviewState::~OverviewState() = default;

void OverviewState::follow()
{
    // Without a model nothing is bound, and the inputs keep their default values.
    if (!model_)
        return;
    // Each binding reads the model values its part needs; Qt re-evaluates
    // it when one of them changes, and the part is rebuilt only when what
    // it gathered really differs.
    const model::AppModel* m = model_.data();
    // The lambdas hold the plain pointer and not the QPointer, so the model must be alive whenever
    // one of these bindings is evaluated.
    diskCard_.setBinding([m] { return diskCardInputs(*m); });
    tileFacts_.setBinding([m] { return tileInputs(*m); });
    banners_.setBinding([m] { return bannerInputs(*m); });
    biggest_.setBinding([m] { return biggestInputs(*m); });
    changes_.setBinding([m] { return changeInputs(*m); });
    // A QPropertyNotifier ends its subscription when it is destroyed, so each one is kept in
    // followers_; dropping the returned object would silence the callback at once.
    followers_.push_back(diskCard_.addNotifier([this] {
        refreshDiskCard();
        emit changed();
    }));
    followers_.push_back(tileFacts_.addNotifier([this] { refreshTiles(); }));
    followers_.push_back(banners_.addNotifier([this] {
        refreshBanners();
        emit changed();
    }));
    followers_.push_back(biggest_.addNotifier([this] {
        refreshBiggest();
        emit changed();
    }));
    followers_.push_back(changes_.addNotifier([this] {
        refreshChanges();
        emit changed();
    }));
}

void OverviewState::setWidth(double width)
{
    if (width_ == width)
        return;
    // The signal is sent only when the width crosses kWideFrom. Going from 819 to 820 sends it and
    // takes tileColumns from 2 to 4, while going from 820 to 1200 just stores the width.
    const bool wasWide = isWide();
    width_ = width;
    if (wasWide != isWide())
        emit layoutChanged();
}

void OverviewState::setConfirmingEmpty(bool value)
{
    if (confirmingEmpty_ == value)
        return;
    confirmingEmpty_ = value;
    emit confirmingEmptyChanged();
}

// The refresh methods don't emit changed() themselves, so filling all five parts sends it once.
// The list signals are separate and leave from storeList along the way.
void OverviewState::refresh()
{
    if (!model_)
        return;
    refreshDiskCard();
    refreshTiles();
    refreshBanners();
    refreshBiggest();
    refreshChanges();
    emit changed();
}

void OverviewState::refreshDiskCard()
{
    // The ring and the texts around it.
    const DiskCardInputs& in = diskCard_.value();
    const ReclaimFacts& facts = in.facts;
    const model::DiskInfo& disk = in.volume;
    const model::DiskBands& bands = in.bands;
    const RingValues ring =
        overview::ringValues(disk.figures(), facts.summary.total(), bands.safe, bands.rebuilds, bands.review);
    // Byte counts become doubles because that is QML's number type; they stay exact up to 2^53
    // bytes, about 9 PB.
    ringUsed_ = static_cast<double>(ring.used);
    ringSafe_ = static_cast<double>(ring.safe);
    ringRebuilds_ = static_cast<double>(ring.rebuilds);
    ringReview_ = static_cast<double>(ring.review);
    ringFree_ = static_cast<double>(ring.free);
    ringReserved_ = static_cast<double>(ring.reserved);
    critical_ = isCritical(disk.figures());
    ringHelp_ = qs(overview::ringHelp(disk.volumeName().toStdString(), disk.figures()));
    ringAccessibleName_ = qs(overview::ringAccessibleName(ring, facts.summary.total(), facts.summary.safe()));
    ringFreeFigure_ = qs(overview::ringFreeFigure(ring));
    ringFreeCaption_ = qs(overview::ringFreeCaption(ring));
    ringNote_ = qs(overview::ringNote(ring));

    // The reclaim column.
    headline_ = qs(overview::headline(facts));
    const std::int64_t figure = shownFigure(facts.summary);
    // A figure of 0 or less is hidden by this flag, though its number and unit texts are still
    // filled.
    showsFigure_ = figure >= 1;
    const SplitFigure split = splitFigure(figure);
    figureNumber_ = qs(split.number);
    figureUnit_ = qs(split.unit);
    kicker_ = qs(overview::kicker(facts));
    explanation_ = qs(overview::explanation(facts));
    QVariantList actions;
    // Entry i of these two vectors belongs to the button whose "index" is i, and runAction looks
    // it up there. They are rebuilt even when storeList finds the visible list unchanged, so a new
    // source behind the same label still takes effect.
    actionKinds_.clear();
    actionSources_.clear();
    const auto bar = actionBar(facts);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        actions.push_back(QVariantMap{{"label", qs(bar[i].label)},
                                      {"help", qs(bar[i].help)},
                                      {"primary", bar[i].primary},
                                      {"index", static_cast<int>(i)}});
        actionKinds_.push_back(static_cast<int>(bar[i].action));
        actionSources_.push_back(qs(bar[i].sourceID));
    }
    storeList(actions_, std::move(actions), &OverviewState::actionsChanged);
    QVariantList legend;
    for (const LegendEntry& entry : overview::legend(facts.summary))
        legend.push_back(QVariantMap{{"cost", costName(entry.cost)},
                                     {"title", qs(entry.title)},
                                     {"subtitle", qs(entry.subtitle)},
                                     {"figure", qs(entry.figure)},
                                     {"help", qs(entry.help)}});
    storeList(legend_, std::move(legend), &OverviewState::legendChanged);
    // Worked out whether or not the question is open, so it has current figures the moment it
    // appears.
    emptyTrashTitle_ = qs(overview::emptyTrashTitle(in.trash.bytes));
    emptyTrashMessage_ = qs(overview::emptyTrashMessage(in.trash.items));
}

// The source tiles: a keyed row model of their own, so nothing else is told.
void OverviewState::refreshTiles()
{
    QVariantList tiles;
    for (const TileView& tile : overview::tiles(tileFacts_.value())) {
        QVariantList buttons;
        for (const TileButton& b : tile.buttons)
            buttons.push_back(
                QVariantMap{{"action", actionName(b.action)}, {"label", qs(b.label)}, {"enabled", b.enabled}});
        // The id comes back as tileID in tileAction, which either tests it by name or looks it up
        // among the reclaimable sources.
        tiles.push_back(QVariantMap{{"id", qs(tile.entry.id)},
                                    {"name", qs(tile.entry.name)},
                                    {"symbol", qs(tile.entry.symbol)},
                                    {"tint", qs(tile.entry.tint)},
                                    {"look", lookName(tile.look)},
                                    {"progressText", qs(tile.progressText)},
                                    {"figure", qs(tile.figure)},
                                    {"figureIsEmpty", tile.figureIsEmpty},
                                    {"stateText", qs(tile.stateText)},
                                    {"note", qs(tile.note)},
                                    {"buttons", buttons}});
    }
    tiles_.setRows(tiles);
}

void OverviewState::refreshBanners()
{
    const BannerInputs& in = banners_.value();
    scanning_ = in.scan.isScanning();
    scanFailed_ = in.scan.isFailed();
    failureMessage_ = in.scan.message();
    showsPartialBanner_ = in.lastScanWasPartial;
    // Filled even when nothing stalled, in which case it still says "1 folder".
    // showsPartialBanner_ therefore decides whether the text applies, not whether it is empty.
    partialScanText_ = qs(overview::partialScanText(in.stalledCount));
    otherVolumesNote_ = qs(overview::otherVolumesNote(in.unmeasuredVolumes));
    // An empty string means there is no note: showsFootNotes() is true as soon as this or
    // otherVolumesNote_ has text.
    growthNote_ = in.growthCoverageDiffers ? qs(growthSkippedNote()) : QString();
}

// The biggest items: only the root's first children are read.
void OverviewState::refreshBiggest()
{
    const model::NodeRef& root = biggest_.value().root;
    showsBiggest_ = static_cast<bool>(root);
    QVariantList biggestRows;
    biggestNodes_.clear();
    // Starts at 1 so that barWidth has a largest size other than zero while there is no tree.
    largest_ = 1;
    if (root) {
        biggestTitle_ = qs(overview::biggestTitle(biggest_.value().scanRootPath, homePath()));
        largest_ = largestOf(*root.node());
        int index = 0;
        for (const FileNode* item : biggestItems(*root.node())) {
            model::NodeRef ref = root.sibling(item);
            // "index" is the position this row's NodeRef takes in biggestNodes_ at the end of the
            // pass, and openBiggest finds the node by it. Skipping an item for one of the two
            // would make later rows open the wrong node.
            biggestRows.push_back(
                QVariantMap{{"key", keyOf(item->name())},
                            {"index", index++},
                            {"path", ref.path()},
                            {"name", ref.name()},
                            {"size", static_cast<double>(item->size())},
                            {"sizeText", qs(formatBytes(item->size()))},
                            {"isDirectory", item->isDirectory()},
                            {"help", qs(biggestHelp(std::string(item->name()), item->isDirectory()))}});
            biggestNodes_.push_back(std::move(ref));
        }
    }
    // Reached without a tree as well, so rows of an earlier tree are cleared.
    biggestRows_.setRows(biggestRows);
}

void OverviewState::refreshChanges()
{
    const ChangeInputs& in = changes_.value();
    const Arrivals& totals = in.totals;
    const auto& growth = in.growth;
    const std::string window(rawValue(in.window));
    // Read once, so that all relative times of one pass agree. The clock is not among the gathered
    // inputs, so passing time alone causes no refresh and the texts keep their age until the next
    // one.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    showsChanges_ = overview::showsChanges(totals, growth.size());
    showsGrowthChip_ = !growth.empty();

    QVariantList chips;
    for (ArrivalWindow w : allArrivalWindows) {
        const std::string raw(rawValue(w));
        // While growth is shown no window chip is selected, even though the model still remembers
        // the chosen window.
        chips.push_back(QVariantMap{{"window", qs(raw)},
                                    {"name", qs(windowName(raw))},
                                    {"help", qs(windowChipHelp(raw))},
                                    {"selected", raw == window && !showingGrowth_}});
    }
    windowChips_.setRows(chips);

    QVariantList folderRows, fileRows, growthRows;
    // Stores the three lists however this function ends.
    struct Store {
        OverviewState* self;
        QVariantList &folders, &files, &growth;
        // Runs at both early returns and at the normal end, so a list that a path didn't fill is
        // stored empty: the growth view clears folders and files, the arrivals view clears growth.
        // The three lists are declared before the store object and so outlive it, which the
        // references need.
        ~Store()
        {
            self->folderRows_.setRows(folders);
            self->fileRows_.setRows(files);
            self->growthRows_.setRows(growth);
        }
    } store{this, folderRows, fileRows, growthRows};
    // Set before the views part, so the note is current in both.
    undatedNote_ = totals.undated >= 1 ? qs(overview::undatedNote(totals.undated)) : QString();
    if (showingGrowth_) {
        // An invalid date becomes nullopt, so a missing time isn't mistaken for a real second
        // since the epoch.
        changeDetail_ = qs(growthDetail(
            in.growthSince.isValid() ? std::optional<std::int64_t>(in.growthSince.toSecsSinceEpoch()) : std::nullopt,
            now));
        // The loop indexes growth directly, so shownGrowth must never return more than the count
        // it is given.
        const int shown = shownGrowth(static_cast<int>(growth.size()), changeExpanded_);
        for (int i = 0; i < shown; ++i) {
            const GrowthEntry& e = growth[i];
            growthRows.push_back(changeRow(e.path, e.name, growthSuffix(e), growthFigure(e)));
        }
        moreLabel_ = qs(moreOrFewerLabel(hiddenGrowthRows(static_cast<int>(growth.size())), changeExpanded_));
        // This path returns before the flag is worked out below, so a true left by the arrivals
        // view has to be cleared here.
        showsArrivalLists_ = false;
        return;
    }

    changeDetail_ = qs(arrivalsDetail(
        in.arrivalsAsOf.isValid() ? std::optional<std::int64_t>(in.arrivalsAsOf.toSecsSinceEpoch()) : std::nullopt,
        in.arrivalsComplete, static_cast<std::int64_t>(in.arrivalFileCount), now));
    const std::int64_t bytes = windowBytes(totals, window);
    // The test is on bytes and not on the number of files: a window whose arrivals add up to 0
    // bytes shows no lists.
    showsArrivalLists_ = bytes != 0;
    nothingNewText_ = qs(overview::nothingNewText(window));
    totalsFigure_ = qs(formatBytes(bytes));
    totalsCaption_ = qs(overview::totalsCaption(windowCount(totals, window)));
    if (!showsArrivalLists_) {
        // Nothing can be expanded here, and a label from an earlier pass would otherwise stay.
        moreLabel_.clear();
        return;
    }
    const auto& folders = in.folders;
    const auto& files = in.files;
    const int folderCount = static_cast<int>(folders.size());
    const int fileCount = static_cast<int>(files.size());
    // As with growth, shownFolders and shownFiles must stay within the counts passed to them,
    // because the rows are read by index.
    for (int i = 0; i < shownFolders(folderCount, changeExpanded_); ++i) {
        const auto& f = folders[i];
        folderRows.push_back(changeRow(f.path, f.name, folderSuffix(f.fileCount), addedBytes(f.bytes)));
    }
    for (int i = 0; i < shownFiles(fileCount, changeExpanded_); ++i) {
        const ArrivalListing& f = files[i];
        // The count of "created" is passed beside now, which is in seconds, so that time point
        // must count seconds too.
        fileRows.push_back(changeRow(f.path, f.name, kit::relativeTimeText(f.created.time_since_epoch().count(), now),
                                     formatBytes(f.bytes)));
    }
    // One label serves both lists: hidden folders and files are counted together, and
    // toggleExpanded opens or closes both at once.
    moreLabel_ = qs(moreOrFewerLabel(hiddenArrivalRows(folderCount, fileCount), changeExpanded_));
}

void OverviewState::storeList(QVariantList& field, QVariantList value, void (OverviewState::*signal)())
{
    if (field == value)
        return;
    // The field is set before the signal, because a QML binding reads the property again during
    // the emit and must find the new list.
    field = std::move(value);
    emit(this->*signal)();
}

// The size was sent to QML as a double and is turned back into whole bytes here. largest_ comes
// from the same refresh as the rows, so bars and sizes belong to one tree.
double OverviewState::barWidth(double size, double available) const
{
    return overview::barWidth(static_cast<std::int64_t>(size), largest_, available);
}

void OverviewState::scanHomeFolder()
{
    // Never in place of a running scan: a button drawn before the scan began
    // must not cancel it.
    if (!model_ || model_->scanState().isScanning())
        return;
    // Despite the method's name, the scan starts at "/" when the settings prefer the whole disk.
    model_->startScan(model_->settings().wholeDiskByDefault() ? std::string("/") : homePath());
}

// The three tests are independent, so one click can start up to three measurements. A finished
// apps scan is not repeated, while one that is neither running nor done, such as a failed one, is
// started.
void OverviewState::measureRest()
{
    if (!model_)
        return;
    // Each test is made on the state as it is at that moment.
    if (model_->junk().canRescan())
        model_->measureJunk(true);
    if (model_->canFindDuplicates())
        model_->findDuplicates();
    if (!model_->apps().state().isScanning() && !model_->apps().state().isDone())
        model_->scanApps();
}

void OverviewState::runAction(int index)
{
    // The index comes from a button drawn earlier, and the bar may have become shorter since.
    if (index < 0 || index >= static_cast<int>(actionKinds_.size()))
        return;
    // A copy, because the calls below may change the model and lead to refreshDiskCard, which
    // clears actionSources_.
    const QString source = actionSources_[index];
    switch (static_cast<ReclaimAction>(actionKinds_[index])) {
    case ReclaimAction::scanHome: scanHomeFolder(); return;
    case ReclaimAction::measureRest: measureRest(); return;
    case ReclaimAction::openFocus:
        if (source == "trash") {
            emit openTrashRequested();
            return;
        }
        // The source is looked up at the time of the click; if it is gone by then, nothing opens.
        if (model_)
            if (const model::ReclaimSource* s = model_->reclaimable().source(source.toStdString()))
                openPane(qs(s->pane));
        return;
    }
}

// Any text other than "review" is taken as rebuilds, the other cost the legend offers.
void OverviewState::openLargest(const QString& cost)
{
    if (!model_)
        return;
    // The legend is the measured disk's.
    openPane(qs(paneOfLargest(model_->diskReclaimable(), cost == "review" ? CostClass::review : CostClass::rebuilds)));
}

// The action is one of the strings from actionName. "emptyTrash" only opens the question here; the
// emptying itself waits for emptyTrash(), called by the question's button.
void OverviewState::tileAction(const QString& tileID, const QString& action)
{
    if (!model_)
        return;
    if (action == "openTrash")
        emit openTrashRequested();
    else if (action == "emptyTrash")
        setConfirmingEmpty(true);
    else if (action == "scanHome")
        scanHomeFolder();
    else if (action == "review") {
        if (const model::ReclaimSource* s = model_->reclaimable().source(tileID.toStdString()))
            openPane(qs(s->pane));
    } else if (action == "measure") {
        // Only these three tiles can be measured; "measure" with another id does nothing.
        if (tileID == "caches")
            model_->measureJunk(true);
        else if (tileID == "duplicates")
            model_->findDuplicates();
        else if (tileID == "leftovers")
            model_->scanApps();
    }
}

void OverviewState::chooseWindow(const QString& window)
{
    if (!model_)
        return;
    // An unknown name leaves the model's window as it was, but the page still leaves the growth
    // view below.
    if (auto w = arrivalWindowFromRawValue(window.toStdString()))
        model_->history().setArrivalWindow(*w);
    if (showingGrowth_) {
        showingGrowth_ = false;
        emit viewChanged();
    }
    // Called directly because going back from growth to the window already chosen changes nothing
    // in the model, so no notifier would run. If the window did change, a notifier may have run
    // while showingGrowth_ was still true and filled the growth view.
    refreshChanges();
    emit changed();
}

void OverviewState::showGrowth()
{
    if (showingGrowth_)
        return;
    // Set before refreshChanges(), which chooses its branch and the selected chip by this flag.
    showingGrowth_ = true;
    emit viewChanged();
    refreshChanges();
    emit changed();
}

// The same flag serves the growth and the arrivals views, so lists expanded in one stay expanded
// in the other.
void OverviewState::toggleExpanded()
{
    changeExpanded_ = !changeExpanded_;
    emit viewChanged();
    refreshChanges();
    emit changed();
}

void OverviewState::openBiggest(int index)
{
    if (!model_ || index < 0 || index >= static_cast<int>(biggestNodes_.size()))
        return;
    // A copy and not a reference, so the item stays usable even if a call below leads to
    // refreshBiggest clearing biggestNodes_.
    const model::NodeRef item = biggestNodes_[index];
    if (opensOnMap(*item.node())) {
        // The path is set before the pane, so the map already has its folder when it is shown.
        model_->setDrillPath({item});
        model_->setPane(model::Pane::Treemap);
        return;
    }
    emit showInFolderRequested(item.path());
}

void OverviewState::openStorageMap()
{
    if (model_)
        model_->setPane(model::Pane::Treemap);
}

void OverviewState::emptyTrash()
{
    // The question is closed first, and also when there is no model to do the emptying.
    setConfirmingEmpty(false);
    if (model_)
        model_->emptyTrash();
}

void OverviewState::scanAgain()
{
    // No folder is passed, so the choice of what to scan is left to the model.
    if (model_)
        model_->startScan();
}

void OverviewState::enterRow(const QByteArray& path)
{
    if (hovered_ == path)
        return;
    hovered_ = path;
    emit hoveredChanged();
}

void OverviewState::leaveRow(const QByteArray& path)
{
    // Moving from row A to row B can deliver B's enter before A's leave. hovered_ is then already
    // B, and A's late leave must not clear it.
    if (hovered_ != path)
        return;
    hovered_.clear();
    emit hoveredChanged();
}

// The common way to a pane for buttons, tiles and the legend. Text that names no pane is ignored,
// so a source without a valid pane leaves the page where it is.
void OverviewState::openPane(const QString& raw)
{
    if (!model_)
        return;
    if (auto pane = model::Pane::fromRawValue(raw.toStdString()))
        model_->setPane(*pane);
}

} // namespace corvalinth::screens::understand::overview
