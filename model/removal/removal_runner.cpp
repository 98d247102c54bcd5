#include "model/removal/removal_runner.h"

#include "platform/session_services.h"
#include "platform/worker_thread.h"

namespace corvalinth {

namespace {

// Work that reads or changes the disk goes to a thread of its own; only
// when no thread can be made does it run here.
void onWorker(std::function<void()> work)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    if (!platform::startWorkerThread([shared] { (*shared)(); }))
        (*shared)();
}

} // namespace

RemovalRunner::RemovalRunner(QObject* parent)
    : QObject(parent), playSound([] { Trash::playMoveSound(); }), relay_(GuiRelay::create(this))
{
}

RemovalRunner::~RemovalRunner() { relay_->close(); }

bool RemovalRunner::isRemoving() const
{
    return progress_.has_value() || removingAppID_.has_value() || emptyingTrash_ || preparing_;
}

void RemovalRunner::setLastOutcome(std::optional<Trash::Outcome> outcome)
{
    // A receipt is a record without value equality for its readers:
    // every set tells them.
    lastOutcome_ = std::move(outcome);
    emit lastOutcomeChanged();
}

bool RemovalRunner::submit(Prepare prepare, std::function<void(const MovedPaths&)> onMoved)
{
    if (isRemoving())
        return false;
    setPreparing(true);
    auto relay = relay_;
    onWorker([relay, prepare = std::move(prepare), onMoved = std::move(onMoved), this]() mutable {
        RemovalDecision decision = prepare();
        decision.run.onMoved = std::move(onMoved);
        relay->post([this, decision = std::move(decision)]() mutable {
            // The run takes over before the preparation ends, so readers never
            // see an idle moment between the two.
            apply(std::move(decision));
            setPreparing(false);
        });
    });
    return true;
}

bool RemovalRunner::decide(RemovalDecision decision)
{
    if (isRemoving())
        return false;
    apply(std::move(decision));
    return true;
}

void RemovalRunner::apply(RemovalDecision decision)
{
    switch (decision.kind) {
    case RemovalDecision::Kind::nothing:
        break;
    case RemovalDecision::Kind::refusal:
        // Nothing moves: no generation, no progress, no sound, no refresh.
        setLastOutcome(std::move(decision.refusal));
        break;
    case RemovalDecision::Kind::run:
        start(std::move(decision.run));
        break;
    }
}

void RemovalRunner::start(RemovalRun run)
{
    ++generation_;
    emit removalGenerationChanged();
    const std::uint64_t generation = generation_;
    setRemovingAppID(run.removingAppID);
    setProgress(RemovalProgress{0, run.total, QString(), QString::fromStdString(run.subject)});
    setLastOutcome(std::nullopt);

    auto relay = relay_;
    auto onMoved = std::move(run.onMoved);
    onWorker([this, relay, generation, subject = run.subject, work = std::move(run.work), onMoved]() {
        platform::ProcessActivity activity("Moving selected files to the Trash");
        Trash::Progress progress = [this, relay, generation](int done, int total, const std::string& current) {
            relay->post([this, generation, done, total, current] { applyProgress(generation, done, total, current); });
        };
        Trash::Outcome outcome = work ? work(progress) : Trash::Outcome{};
        outcome.subject = subject;
        relay->post([this, outcome = std::move(outcome), onMoved]() mutable { finish(std::move(outcome), onMoved); });
    });
}

void RemovalRunner::applyProgress(std::uint64_t generation, int done, int total, const std::string& current)
{
    if (generation != generation_ || !progress_)
        return;
    setProgress(RemovalProgress{done, total, QString::fromStdString(current), progress_->subject});
}

void RemovalRunner::finish(Trash::Outcome outcome, const std::function<void(const MovedPaths&)>& onMoved)
{
    setRemovingAppID(std::nullopt);
    setProgress(std::nullopt);
    const bool movedAnything = !outcome.moved.empty();
    const MovedPaths moved(outcome.moved.begin(), outcome.moved.end());
    setLastOutcome(std::move(outcome));
    if (movedAnything) {
        if (playSound)
            playSound();
        if (onMoved)
            onMoved(moved);
    }
    emit diskRefreshNeeded();
    emit removalFinished();
}

bool RemovalRunner::emptyTrash()
{
    if (isRemoving())
        return false;
    setEmptying(true);
    auto relay = relay_;
    onWorker([this, relay] {
        Trash::Outcome outcome = Trash::empty();
        outcome.subject = countedNoun(outcome.moved.size(), "item");
        relay->post([this, outcome = std::move(outcome)]() mutable { finishEmptying(std::move(outcome)); });
    });
    return true;
}

void RemovalRunner::finishEmptying(Trash::Outcome outcome)
{
    setEmptying(false);
    // Emptying an empty Trash shows no receipt, and an older one goes away.
    if (!outcome.moved.empty() || !outcome.failed.empty() || outcome.enumerationError)
        setLastOutcome(std::move(outcome));
    else
        setLastOutcome(std::nullopt);
    emit diskRefreshNeeded();
    emit removalFinished();
}

void RemovalRunner::noteBusyChange(bool before)
{
    if (before != isRemoving())
        emit isRemovingChanged();
}

void RemovalRunner::setRemovingAppID(std::optional<std::string> id)
{
    if (removingAppID_ == id)
        return;
    const bool before = isRemoving();
    removingAppID_ = std::move(id);
    emit removingAppIDChanged();
    noteBusyChange(before);
}

void RemovalRunner::setProgress(std::optional<RemovalProgress> progress)
{
    const bool before = isRemoving();
    progress_ = std::move(progress);
    emit removalProgressChanged();
    noteBusyChange(before);
}

void RemovalRunner::setPreparing(bool preparing)
{
    if (preparing_ == preparing)
        return;
    const bool before = isRemoving();
    preparing_ = preparing;
    noteBusyChange(before);
}

void RemovalRunner::setEmptying(bool emptying)
{
    if (emptyingTrash_ == emptying)
        return;
    const bool before = isRemoving();
    emptyingTrash_ = emptying;
    emit isEmptyingTrashChanged();
    noteBusyChange(before);
}

} // namespace corvalinth
