#include "overview_state.h"

#include "biggest_rules.h"
#include "change_rules.h"
#include "disk_card_rules.h"
#include "model/app_model.h"
#include "kit/text/relative_time.h"
#include "notice_rules.h"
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

const char* costName(CostClass cost)
{
    switch (cost) {
    case CostClass::safe: return "safe";
    case CostClass::rebuilds: return "rebuilds";
    case CostClass::review: return "review";
    }
    return "safe";
}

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

ReclaimFacts reclaimFacts(const AppModel& m)
{
    ReclaimFacts f;
    f.summary = m.reclaimable();
    f.hasTree = static_cast<bool>(m.root());
    f.scanning = m.scanState().isScanning();
    f.filesSeen = m.progress().filesSeen;
    const std::string root = m.scanRootPath();
    const std::string home = homePath();
    if (root.empty() || root == home || root == home + "/")
        f.folder = ScannedFolder::home;
    else if (root == "/")
        f.folder = ScannedFolder::wholeDisk;
    else {
        f.folder = ScannedFolder::other;
        std::string trimmed = root;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        f.folderName = trimmed.substr(trimmed.rfind('/') + 1);
    }
    f.measuringAnything = m.isMeasuringAnything();
    f.canRescanJunk = m.junk().canRescan();
    f.canFindDuplicates = m.canFindDuplicates();
    f.appsScanningOrDone = m.apps().state().isScanning() || m.apps().state().isDone();
    return f;
}

// A row's identity: the exact bytes of its path or name, one character per
// byte, so two names that differ only in bytes that are not UTF-8 stay apart.
QString keyOf(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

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

OverviewState::OverviewState(QObject* parent) : OverviewState(AppModel::instance(), parent) {}

OverviewState::OverviewState(AppModel* model, QObject* parent) : QObject(parent), model_(model)
{
    follow();
    refresh();
}

OverviewState::~OverviewState() = default;

void OverviewState::follow()
{
    if (!model_)
        return;
    AppModel* m = model_.data();
    // The page's figures follow these; the arrival lists are worked out
    // only when the arrivals or growth change, never on scan progress.
    const auto pageSignals = {
        &AppModel::scanStateChanged,         &AppModel::progressChanged,     &AppModel::rootChanged,
        &AppModel::scanRootPathChanged,      &AppModel::stalledPathsChanged, &AppModel::lastScanWasPartialChanged,
        &AppModel::reclaimableChanged,       &AppModel::diskBandsChanged,    &AppModel::isMeasuringAnythingChanged,
        &AppModel::canFindDuplicatesChanged,
    };
    for (auto signal : pageSignals)
        connect(m, signal, this, [this] {
            refreshPage();
            emit changed();
        });
    for (auto signal : {&DiskState::volumeChanged, &DiskState::trashChanged, &DiskState::isEmptyingTrashChanged,
                        &DiskState::unmeasuredVolumesChanged})
        connect(&m->disk(), signal, this, [this] {
            refreshPage();
            emit changed();
        });
    connect(&m->history(), &HistoryState::growthCoverageDiffersChanged, this, [this] {
        refreshPage();
        emit changed();
    });
    for (auto signal : {&AppsState::stateChanged, &AppsState::progressChanged, &AppsState::leftoversChanged})
        connect(&m->apps(), signal, this, [this] {
            refreshPage();
            emit changed();
        });
    for (auto signal : {&JunkState::stateChanged, &JunkState::statusChanged, &JunkState::canRescanChanged})
        connect(&m->junk(), signal, this, [this] {
            refreshPage();
            emit changed();
        });
    for (auto signal :
         {&DuplicatesState::stateChanged, &DuplicatesState::progressChanged, &DuplicatesState::groupsChanged})
        connect(&m->duplicates(), signal, this, [this] {
            refreshPage();
            emit changed();
        });
    connect(&m->settings(), &Settings::duplicateMinimumSizeChanged, this, [this] {
        refreshPage();
        emit changed();
    });
    const auto changeSignals = {
        &HistoryState::growthChanged,        &HistoryState::growthSinceChanged,    &HistoryState::arrivalsChanged,
        &HistoryState::arrivalTotalsChanged, &HistoryState::arrivalFoldersChanged, &HistoryState::arrivalWindowChanged,
        &HistoryState::arrivalsAsOfChanged,  &HistoryState::arrivalFilesChanged,
    };
    for (auto signal : changeSignals)
        connect(&m->history(), signal, this, [this] {
            refreshChanges();
            emit changed();
        });
}

void OverviewState::setWidth(double width)
{
    if (width_ == width)
        return;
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

void OverviewState::refresh()
{
    refreshPage();
    refreshChanges();
    emit changed();
}

void OverviewState::refreshPage()
{
    if (!model_)
        return;
    const AppModel& m = *model_;

    // The ring and the texts around it.
    const ReclaimFacts facts = reclaimFacts(m);
    const DiskInfo& disk = m.disk().volume();
    const DiskBands bands = m.diskBands();
    RingValues ring{overview::ringUsed(disk.total(), disk.available(), facts.summary.total()),
                    bands.safe,
                    bands.rebuilds,
                    bands.review,
                    disk.available(),
                    disk.total()};
    ringUsed_ = static_cast<double>(ring.used);
    ringSafe_ = static_cast<double>(ring.safe);
    ringRebuilds_ = static_cast<double>(ring.rebuilds);
    ringReview_ = static_cast<double>(ring.review);
    ringFree_ = static_cast<double>(ring.free);
    critical_ = isCritical(disk.available());
    ringHelp_ = qs(overview::ringHelp(disk.volumeName().toStdString(), disk.total(), disk.available()));
    ringAccessibleName_ = qs(overview::ringAccessibleName(ring));
    ringFreeFigure_ = qs(overview::ringFreeFigure(ring));
    ringFreeCaption_ = qs(overview::ringFreeCaption(ring));

    // The reclaim column.
    headline_ = qs(overview::headline(facts));
    const std::int64_t figure = shownFigure(facts.summary);
    showsFigure_ = figure >= 1;
    const SplitFigure split = splitFigure(figure);
    figureNumber_ = qs(split.number);
    figureUnit_ = qs(split.unit);
    kicker_ = qs(overview::kicker(facts));
    explanation_ = qs(overview::explanation(facts));
    QVariantList actions;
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
    emptyTrashTitle_ = qs(overview::emptyTrashTitle(m.disk().trash().bytes));
    emptyTrashMessage_ = qs(overview::emptyTrashMessage(m.disk().trash().items));

    // The source tiles.
    TileFacts tileFacts;
    tileFacts.summary = facts.summary;
    tileFacts.junkScanning = m.junk().state().isScanning();
    tileFacts.junkStatus = m.junk().status();
    tileFacts.duplicatesScanning = m.duplicates().state().isScanning();
    tileFacts.duplicateProgress = m.duplicates().progress();
    tileFacts.duplicateGroupCount = static_cast<std::int64_t>(m.duplicates().groups().size());
    tileFacts.duplicateMinimumSize = m.settings().duplicateMinimumSize();
    tileFacts.appsScanning = m.apps().state().isScanning();
    tileFacts.appsProgress = m.apps().progress();
    tileFacts.leftoverCount = static_cast<std::int64_t>(m.apps().leftovers().size());
    tileFacts.hasTree = facts.hasTree;
    tileFacts.scanning = facts.scanning;
    tileFacts.trash = m.disk().trash();
    tileFacts.emptyingTrash = m.disk().isEmptyingTrash();
    QVariantList tiles;
    for (const TileView& tile : overview::tiles(tileFacts)) {
        QVariantList buttons;
        for (const TileButton& b : tile.buttons)
            buttons.push_back(
                QVariantMap{{"action", actionName(b.action)}, {"label", qs(b.label)}, {"enabled", b.enabled}});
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

    // Scan state, banners and foot notes.
    scanning_ = facts.scanning;
    scanFailed_ = m.scanState().isFailed();
    failureMessage_ = m.scanState().message();
    showsPartialBanner_ = m.lastScanWasPartial();
    partialScanText_ = qs(overview::partialScanText(m.stalledPaths().size()));
    otherVolumesNote_ = qs(overview::otherVolumesNote(m.disk().unmeasuredVolumes()));
    growthNote_ = m.history().growthCoverageDiffers() ? qs(growthSkippedNote()) : QString();

    // The biggest items: only the root's first children are read.
    const NodeRef& root = m.root();
    showsBiggest_ = static_cast<bool>(root);
    QVariantList biggestRows;
    biggestNodes_.clear();
    largest_ = 1;
    if (root) {
        biggestTitle_ = qs(overview::biggestTitle(m.scanRootPath(), homePath()));
        largest_ = largestOf(*root.node());
        int index = 0;
        for (const FileNode* item : biggestItems(*root.node())) {
            NodeRef ref = root.sibling(item);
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
    biggestRows_.setRows(biggestRows);
}

void OverviewState::refreshChanges()
{
    if (!model_)
        return;
    const AppModel& m = *model_;
    const Arrivals& totals = m.history().arrivalTotals();
    const auto& growth = m.history().growth();
    const std::string window(rawValue(m.history().arrivalWindow()));
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    showsChanges_ = overview::showsChanges(totals, growth.size());
    showsGrowthChip_ = !growth.empty();

    QVariantList chips;
    for (ArrivalWindow w : allArrivalWindows) {
        const std::string raw(rawValue(w));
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
        ~Store()
        {
            self->folderRows_.setRows(folders);
            self->fileRows_.setRows(files);
            self->growthRows_.setRows(growth);
        }
    } store{this, folderRows, fileRows, growthRows};
    undatedNote_ = totals.undated >= 1 ? qs(overview::undatedNote(totals.undated)) : QString();
    if (showingGrowth_) {
        changeDetail_ = qs(growthDetail(m.history().growthSince().isValid()
                                            ? std::optional<std::int64_t>(m.history().growthSince().toSecsSinceEpoch())
                                            : std::nullopt,
                                        now));
        const int shown = shownGrowth(static_cast<int>(growth.size()), changeExpanded_);
        for (int i = 0; i < shown; ++i) {
            const GrowthEntry& e = growth[i];
            growthRows.push_back(changeRow(e.path, e.name, growthSuffix(e), growthFigure(e)));
        }
        moreLabel_ = qs(moreOrFewerLabel(hiddenGrowthRows(static_cast<int>(growth.size())), changeExpanded_));
        showsArrivalLists_ = false;
        return;
    }

    changeDetail_ = qs(arrivalsDetail(m.history().arrivalsAsOf().isValid()
                                          ? std::optional<std::int64_t>(m.history().arrivalsAsOf().toSecsSinceEpoch())
                                          : std::nullopt,
                                      m.history().arrivals().isComplete,
                                      static_cast<std::int64_t>(m.history().arrivals().files.size()), now));
    const std::int64_t bytes = windowBytes(totals, window);
    showsArrivalLists_ = bytes != 0;
    nothingNewText_ = qs(overview::nothingNewText(window));
    totalsFigure_ = qs(formatBytes(bytes));
    totalsCaption_ = qs(overview::totalsCaption(windowCount(totals, window)));
    if (!showsArrivalLists_) {
        moreLabel_.clear();
        return;
    }
    const auto& folders = m.history().arrivalFolders();
    const auto files = m.history().arrivalFiles();
    const int folderCount = static_cast<int>(folders.size());
    const int fileCount = static_cast<int>(files.size());
    for (int i = 0; i < shownFolders(folderCount, changeExpanded_); ++i) {
        const auto& f = folders[i];
        folderRows.push_back(changeRow(f.path, f.name, folderSuffix(f.fileCount), addedBytes(f.bytes)));
    }
    for (int i = 0; i < shownFiles(fileCount, changeExpanded_); ++i) {
        const ArrivalListing& f = files[i];
        fileRows.push_back(changeRow(f.path, f.name, kit::relativeTimeText(f.created.time_since_epoch().count(), now),
                                     formatBytes(f.bytes)));
    }
    moreLabel_ = qs(moreOrFewerLabel(hiddenArrivalRows(folderCount, fileCount), changeExpanded_));
}

void OverviewState::storeList(QVariantList& field, QVariantList value, void (OverviewState::*signal)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*signal)();
}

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
    model_->startScan(model_->settings().wholeDiskByDefault() ? std::string("/") : homePath());
}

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
    if (index < 0 || index >= static_cast<int>(actionKinds_.size()))
        return;
    const QString source = actionSources_[index];
    switch (static_cast<ReclaimAction>(actionKinds_[index])) {
    case ReclaimAction::scanHome: scanHomeFolder(); return;
    case ReclaimAction::measureRest: measureRest(); return;
    case ReclaimAction::openFocus:
        if (source == "trash") {
            emit openTrashRequested();
            return;
        }
        if (model_)
            if (const ReclaimSource* s = model_->reclaimable().source(source.toStdString()))
                openPane(qs(s->pane));
        return;
    }
}

void OverviewState::openLargest(const QString& cost)
{
    if (!model_)
        return;
    openPane(qs(paneOfLargest(model_->reclaimable(), cost == "review" ? CostClass::review : CostClass::rebuilds)));
}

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
        if (const ReclaimSource* s = model_->reclaimable().source(tileID.toStdString()))
            openPane(qs(s->pane));
    } else if (action == "measure") {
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
    if (auto w = arrivalWindowFromRawValue(window.toStdString()))
        model_->history().setArrivalWindow(*w);
    if (showingGrowth_) {
        showingGrowth_ = false;
        emit viewChanged();
    }
    refreshChanges();
    emit changed();
}

void OverviewState::showGrowth()
{
    if (showingGrowth_)
        return;
    showingGrowth_ = true;
    emit viewChanged();
    refreshChanges();
    emit changed();
}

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
    const NodeRef item = biggestNodes_[index];
    if (opensOnMap(*item.node())) {
        model_->setDrillPath({item});
        model_->setPane(Pane::Treemap);
        return;
    }
    emit showInFolderRequested(item.path());
}

void OverviewState::openStorageMap()
{
    if (model_)
        model_->setPane(Pane::Treemap);
}

void OverviewState::emptyTrash()
{
    setConfirmingEmpty(false);
    if (model_)
        model_->emptyTrash();
}

void OverviewState::scanAgain()
{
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
    if (hovered_ != path)
        return;
    hovered_.clear();
    emit hoveredChanged();
}

void OverviewState::openPane(const QString& raw)
{
    if (!model_)
        return;
    if (auto pane = Pane::fromRawValue(raw.toStdString()))
        model_->setPane(*pane);
}

} // namespace corvalinth::screens::understand::overview
