// The scan run: starting and cancelling a scan, applying its events, the
// analysis of the finished tree and the history written after a complete
// scan.
#include "model/scan_run.h"

#include "model/reference_dates.h"

#include "model/app_model.h"
#include "model/background.h"
#include "model/scan_analysis.h"
#include "storage/history/scan_cache.h"
#include "storage/history/snapshot.h"

#include <mutex>

namespace corvalinth::model {
namespace {

std::mutex testingLock;
double stallTimeoutForTesting = 0;
std::function<void(Scanner&)> scannerHookForTesting;
std::function<void()> historyHookForTesting;

std::shared_ptr<Scanner> makeScanner()
{
    double stall = Scanner::kDefaultStallTimeout;
    std::function<void(Scanner&)> hook;
    {
        std::lock_guard guard(testingLock);
        if (stallTimeoutForTesting > 0)
            stall = stallTimeoutForTesting;
        hook = scannerHookForTesting;
    }
    auto scanner = std::make_shared<Scanner>(Scanner::defaultWorkerCount(), stall);
    if (hook)
        hook(*scanner);
    return scanner;
}

} // namespace

void ScanRunTesting::setStallTimeout(double seconds)
{
    std::lock_guard guard(testingLock);
    stallTimeoutForTesting = seconds;
}

void ScanRunTesting::setScannerHook(std::function<void(Scanner&)> hook)
{
    std::lock_guard guard(testingLock);
    scannerHookForTesting = std::move(hook);
}

void ScanRunTesting::setHistoryHook(std::function<void()> hook)
{
    std::lock_guard guard(testingLock);
    historyHookForTesting = std::move(hook);
}

void ScanRunTesting::reset()
{
    setStallTimeout(0);
    setScannerHook({});
    setHistoryHook({});
}

std::shared_ptr<Scanner> ScanRunTesting::scanner(const AppModel& model)
{
    return model.scanner();
}

// ---- The run -------------------------------------------------------------------

ScanRun::ScanRun(AppModel& model, std::shared_ptr<Scanner> scanner, std::string rootPath, quint64 generation)
    : model_(model), scanner_(std::move(scanner)), channel_(std::make_shared<ScanEventChannel>()),
      rootPath_(std::move(rootPath)), generation_(generation), drainQueued_(std::make_shared<std::atomic<bool>>(false))
{
}

ScanRun::~ScanRun()
{
    // Closing the channel cancels a scan that is still running; whatever it
    // still sends is dropped.
    channel_->terminate();
}

void ScanRun::start()
{
    QPointer<AppModel> model(&model_);
    const quint64 generation = generation_;
    // Called on the scanner's thread after each event: one queued drain at a
    // time is enough, since a drain takes every event that has arrived.
    channel_->setWakeUp([model, generation, queued = drainQueued_] {
        if (queued->exchange(true))
            return;
        applyOnGuiThread(model, [generation, queued](AppModel& m) {
            queued->store(false);
            m.drainScanEvents(generation);
        });
    });
    scanner_->scan(rootPath_, channel_);
}

void ScanRun::drain()
{
    while (!finished_) {
        auto event = channel_->tryNext();
        if (!event)
            return;
        // A handler may start another scan (and so retire this run).
        if (model_.scanGeneration() != generation_)
            return;
        switch (event->kind) {
        case ScanEvent::Kind::progress: model_.setProgress(std::move(event->progress)); break;
        case ScanEvent::Kind::stalled: model_.setStalledPaths(std::move(event->paths)); break;
        case ScanEvent::Kind::failed:
            model_.setScanState(ScanState::failed(QString::fromStdString(event->message)));
            break;
        case ScanEvent::Kind::cancelled:
            model_.setScanState(ScanState::idle());
            model_.setProgress(ScanProgress{});
            break;
        case ScanEvent::Kind::finished:
            finished_ = true;
            finish(std::move(*event));
            return;
        }
    }
}

void ScanRun::finish(ScanEvent event)
{
    const NodeRef root(event.tree, event.root);
    if (!root) {
        model_.setScanState(ScanState::failed(QStringLiteral("Can't read %1").arg(QString::fromStdString(rootPath_))));
        return;
    }
    const bool isComplete = event.isComplete;
    model_.setLastScanWasPartial(!isComplete);
    // The report it replaces is let go on a worker.
    HistoryState& history = model_.history();
    history.setArrivals(ArrivalReport::fromScan(event.tree, scanner_->arrivalFiles(), scanner_->arrivalsCapped(),
                                                scanner_->arrivalCutoffs()));
    history.setArrivalTotals(root->arrivals());
    history.setArrivalsAsOf(QDateTime());
    history.setRestoredArrivalFiles({});

    QPointer<AppModel> model(&model_);
    const quint64 generation = generation_;
    auto progress = std::make_shared<ScanProgress>(std::move(event.progress));
    const int problems = event.problems;
    runInBackground([model, generation, root, isComplete, progress, problems] {
        auto analysis = std::make_shared<ScanAnalysis>(ScanAnalysis::of(*root.node(), isComplete));
        applyOnGuiThread(model, [generation, root, isComplete, progress, problems, analysis](AppModel& m) {
            m.applyScanAnalysis(generation, root, isComplete, *progress, problems, *analysis);
        });
    });
}

// ---- The model's operations --------------------------------------------------------

void AppModel::startScan()
{
    beginScan(std::nullopt);
}

void AppModel::startScan(const std::string& path)
{
    beginScan(path);
}

void AppModel::beginScan(std::optional<std::string> path)
{
    if (path)
        setScanRootPath(*path);
    if (scanner_)
        scanner_->cancel();
    const quint64 generation = advanceScanGeneration();
    scanRun_.reset();

    if (duplicates_->finder())
        duplicates_->finder()->cancel();
    duplicates_->advanceGeneration();
    duplicates_->setGroups({});
    duplicates_->setSelected({});
    duplicates_->setState(ScanState::idle());
    duplicates_->setProgress(DuplicateProgress{});

    search_->retire();

    // The old tree (millions of nodes, perhaps) is freed on a worker, once
    // the model's own handles on it are gone.
    setDrillPath({});
    setSelectedNode(NodeRef());
    std::shared_ptr<const void> oldTree = root_.value().tree();
    setRoot(NodeRef());
    releaseInBackground(std::move(oldTree));
    // What arrived, what grew and which volumes it held describe the tree
    // that is gone, and go with it: a cancelled re-scan must not leave them
    // standing for a tree nobody can see.
    history_->clear();
    disk_->setUnmeasuredVolumes({});
    setStalledPaths({});
    setUnreadableCount(0);
    setLastScanWasPartial(false);
    setProgress(ScanProgress{});
    setScanState(ScanState::scanning());
    // A reader of one of these changes started another scan meanwhile: that
    // one is the current scan now.
    if (scanGeneration_.value() != generation)
        return;

    auto scanner = makeScanner();
    setScanner(scanner);
    scanRun_ = std::make_shared<ScanRun>(*this, scanner, scanRootPath_.value(), generation);
    scanRun_->start();
}

void AppModel::startScan(const QByteArray& path)
{
    beginScan(path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString()));
}

void AppModel::cancelScan()
{
    advanceScanGeneration();
    if (scanner_)
        scanner_->cancel();
    scanRun_.reset();
    setScanner(nullptr);
    setScanState(ScanState::idle());
    setProgress(ScanProgress{});
}

void AppModel::drainScanEvents(quint64 generation)
{
    if (scanRun_ && scanRun_->generation() == generation && scanGeneration_.value() == generation) {
        const std::shared_ptr<ScanRun> run = scanRun_;
        run->drain();
    }
}

void AppModel::applyScanAnalysis(quint64 generation, const NodeRef& root, bool isComplete, const ScanProgress& progress,
                                 int problems, const ScanAnalysis& analysis)
{
    // Each store notifies readers, and a reader may start another scan:
    // from then on nothing more of this one is applied.
    const auto stale = [&] { return scanGeneration_.value() != generation; };
    if (stale())
        return;
    disk_->setUnmeasuredVolumes(analysis.otherVolumePaths);
    history_->setGrowth(analysis.growth);
    history_->setGrowthSince(analysis.growthSince ? dateFromReferenceSeconds(*analysis.growthSince) : QDateTime());
    history_->setGrowthCoverageDiffers(analysis.coverageChanged);
    if (stale())
        return;
    if (isComplete)
        writeScanHistory(generation, root, problems, analysis);

    setRoot(root);
    history_->refreshArrivalFolders();
    setRestoredFrom(QDateTime());
    setRestoredIsPartial(false);
    setProgress(progress);
    setUnreadableCount(problems);
    if (stale())
        return;
    setScanState(ScanState::done());
    if (stale())
        return;
    scanRun_.reset();
    if (pane_.value() == Pane::Overview)
        setPane(Pane::Treemap);
    disk_->refresh();
    if (!search_->query().isEmpty())
        search_->run();
}

void AppModel::writeScanHistory(quint64 generation, const NodeRef& root, int problems, const ScanAnalysis& analysis)
{
    auto live = liveScanGeneration_;
    auto arrivals = std::make_shared<ArrivalReport>(history_->arrivals());
    auto unreadable = analysis.unreadablePaths;
    auto volumes = analysis.otherVolumePaths;
    std::function<void()> hook;
    {
        std::lock_guard guard(testingLock);
        hook = historyHookForTesting;
    }
    runInBackground([live, generation, root, problems, arrivals, unreadable, volumes, hook] {
        if (hook)
            hook();
        // A newer scan or a cancel since the end of this one: its history is
        // no longer wanted.
        if (live->load() != generation)
            return;
        Snapshot::save(*root.node(), problems, unreadable);
        if (live->load() != generation)
            return;
        ScanCache::save(*root.node(), problems, *arrivals, volumes);
    });
}

} // namespace corvalinth::model
