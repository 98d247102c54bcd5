#include "model/removal/removal_runner.h"

#include "model/app_model.h"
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

RemovalRunner::RemovalRunner(AppModel& model)
    : playSound([] { Trash::playMoveSound(); }), model_(model), relay_(GuiRelay::create(&model))
{
}

RemovalRunner::~RemovalRunner() { relay_->close(); }

bool RemovalRunner::submit(Prepare prepare, Prune onMoved)
{
    if (model_.isRemoving())
        return false;
    model_.setRemovalIsPreparing(true);
    auto relay = relay_;
    onWorker([this, relay, prepare = std::move(prepare), onMoved = std::move(onMoved)]() mutable {
        RemovalDecision decision = prepare();
        decision.run.onMoved = std::move(onMoved);
        relay->post([this, decision = std::move(decision)]() mutable {
            // The run takes over before the preparation ends, so readers
            // never see an idle moment between the two.
            apply(std::move(decision));
            model_.setRemovalIsPreparing(false);
        });
    });
    return true;
}

bool RemovalRunner::decide(RemovalDecision decision)
{
    if (model_.isRemoving())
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
        model_.setLastOutcome(std::move(decision.refusal));
        break;
    case RemovalDecision::Kind::run:
        start(std::move(decision.run));
        break;
    }
}

void RemovalRunner::start(RemovalRun run)
{
    const quint64 generation = model_.advanceRemovalGeneration();
    model_.setRemovingAppID(run.removingAppID);
    model_.setRemovalProgress(RemovalProgress{0, run.total, QString(), QString::fromStdString(run.subject)});
    model_.setLastOutcome(std::nullopt);

    auto relay = relay_;
    onWorker([this, relay, generation, subject = run.subject, work = std::move(run.work),
              onMoved = std::move(run.onMoved)]() {
        // Keeps the machine from idle sleep for the whole run, both moves of
        // an uninstall included.
        platform::ProcessActivity activity("Moving selected files to the Trash");
        Trash::Progress progress = [this, relay, generation](int done, int total, const std::string& current) {
            relay->post([this, generation, done, total, current] { applyProgress(generation, done, total, current); });
        };
        Trash::Outcome outcome = work ? work(progress) : Trash::Outcome{};
        outcome.subject = subject;
        relay->post([this, outcome = std::move(outcome), onMoved]() mutable { finish(std::move(outcome), onMoved); });
    });
}

void RemovalRunner::applyProgress(quint64 generation, int done, int total, const std::string& current)
{
    const auto& progress = model_.removalProgress();
    if (generation != model_.removalGeneration() || !progress)
        return;
    model_.setRemovalProgress(RemovalProgress{done, total, QString::fromStdString(current), progress->subject});
}

void RemovalRunner::finish(Trash::Outcome outcome, const Prune& onMoved)
{
    model_.setRemovingAppID(std::nullopt);
    model_.setRemovalProgress(std::nullopt);
    const bool movedAnything = !outcome.moved.empty();
    const MovedPaths moved(outcome.moved.begin(), outcome.moved.end());
    model_.setLastOutcome(std::move(outcome));
    if (movedAnything) {
        if (playSound)
            playSound();
        // The screens animate the rows leaving (or not, with reduced motion).
        if (onMoved)
            onMoved(moved);
    }
    model_.refreshDisk();
}

bool RemovalRunner::emptyTrash()
{
    if (model_.isRemoving())
        return false;
    model_.setIsEmptyingTrash(true);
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
    model_.setIsEmptyingTrash(false);
    // Emptying an empty Trash shows no receipt, and an older one goes away.
    if (!outcome.moved.empty() || !outcome.failed.empty() || outcome.enumerationError)
        model_.setLastOutcome(std::move(outcome));
    else
        model_.setLastOutcome(std::nullopt);
    model_.refreshDisk();
}

} // namespace corvalinth
