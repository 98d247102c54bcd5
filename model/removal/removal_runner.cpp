#include "model/removal/removal_runner.h"

#include "model/app_model.h"
#include "model/background.h"
#include "platform/session_services.h"
#include "storage/format/counted_noun.h"

#include <QPointer>

namespace corvalinth::model {

// The work of a removal (reading and changing the disk) runs in the
// background; what it reports is applied on the GUI thread, and only while
// the model exists. The runner belongs to the model, so it lives as long.

RemovalRunner::RemovalRunner(AppModel& model) : playSound([] { Trash::playMoveSound(); }), model_(model) {}

bool RemovalRunner::submit(Prepare prepare, Prune onMoved)
{
    if (model_.isRemoving())
        return false;
    model_.removals().setIsPreparing(true);
    QPointer<AppModel> model(&model_);
    runInBackground([model, prepare = std::move(prepare), onMoved = std::move(onMoved)]() mutable {
        RemovalDecision decision = prepare();
        decision.run.onMoved = std::move(onMoved);
        applyOnGuiThread(model, [decision = std::move(decision)](AppModel& m) mutable {
            // The run takes over before the preparation ends, so readers
            // never see an idle moment between the two.
            m.removals().runner().apply(std::move(decision));
            m.removals().setIsPreparing(false);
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
    case RemovalDecision::Kind::nothing: break;
    case RemovalDecision::Kind::refusal:
        // Nothing moves: no generation, no progress, no sound, no refresh.
        model_.removals().setLastOutcome(std::move(decision.refusal));
        break;
    case RemovalDecision::Kind::run: start(std::move(decision.run)); break;
    }
}

void RemovalRunner::start(RemovalRun run)
{
    const quint64 generation = model_.removals().advanceGeneration();
    model_.removals().setRemovingDesktopID(run.removingDesktopID);
    model_.removals().setProgress(RemovalProgress{0, run.total, QString(), QString::fromStdString(run.subject)});
    model_.removals().setLastOutcome(std::nullopt);

    QPointer<AppModel> model(&model_);
    runInBackground(
        [model, generation, subject = run.subject, work = std::move(run.work), onMoved = std::move(run.onMoved)]() {
            Trash::Outcome outcome;
            {
                // Keeps the machine from idle sleep for the whole run, both
                // moves of an uninstall included. It ends before the GUI
                // thread hears the run is over: the program may end right
                // then (a termination signal waits for just that), and with
                // it goes what the activity reports to.
                platform::ProcessActivity activity("Moving selected files to the Trash");
                Trash::Progress progress = [model, generation](int done, int total, const std::string& current) {
                    applyOnGuiThread(model, [generation, done, total, current](AppModel& m) {
                        m.removals().runner().applyProgress(generation, done, total, current);
                    });
                };
                outcome = work ? work(progress) : Trash::Outcome{};
            }
            outcome.subject = subject;
            applyOnGuiThread(model, [outcome = std::move(outcome), onMoved](AppModel& m) mutable {
                m.removals().runner().finish(std::move(outcome), onMoved);
            });
        });
}

void RemovalRunner::applyProgress(quint64 generation, int done, int total, const std::string& current)
{
    const auto& progress = model_.removals().progress();
    if (generation != model_.removals().generation() || !progress)
        return;
    model_.removals().setProgress(RemovalProgress{done, total, QString::fromStdString(current), progress->subject});
}

void RemovalRunner::finish(Trash::Outcome outcome, const Prune& onMoved)
{
    model_.removals().setRemovingDesktopID(std::nullopt);
    model_.removals().setProgress(std::nullopt);
    const bool movedAnything = !outcome.moved.empty();
    const MovedPaths moved(outcome.moved.begin(), outcome.moved.end());
    model_.removals().setLastOutcome(std::move(outcome));
    if (movedAnything) {
        if (playSound)
            playSound();
        // The screens animate the rows leaving (or not, with reduced motion).
        if (onMoved)
            onMoved(moved);
    }
    model_.disk().refresh();
}

bool RemovalRunner::emptyTrash()
{
    if (model_.isRemoving())
        return false;
    model_.disk().setIsEmptyingTrash(true);
    QPointer<AppModel> model(&model_);
    runInBackground([model] {
        Trash::Outcome outcome = Trash::empty();
        outcome.subject = plainCountedNoun(static_cast<std::int64_t>(outcome.moved.size()), "item");
        applyOnGuiThread(model, [outcome = std::move(outcome)](AppModel& m) mutable {
            m.removals().runner().finishEmptying(std::move(outcome));
        });
    });
    return true;
}

void RemovalRunner::finishEmptying(Trash::Outcome outcome)
{
    model_.disk().setIsEmptyingTrash(false);
    // Emptying an empty Trash shows no receipt, and an older one goes away.
    if (!outcome.moved.empty() || !outcome.failed.empty() || outcome.enumerationError)
        model_.removals().setLastOutcome(std::move(outcome));
    else
        model_.removals().setLastOutcome(std::nullopt);
    model_.disk().refresh();
}

} // namespace corvalinth::model
