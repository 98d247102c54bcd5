#pragma once

#include "model/removal/removal_run.h"

#include <QtGlobal>

#include <functional>
#include <memory>

namespace corvalinth::model {

class AppModel;

// Runs every removal of the model one at a time: the busy gate, a flow's
// preparation off the GUI thread, the run on a worker with one progress
// update per item, the receipt, the move-to-Trash sound, the pruning of what
// moved and the disk refresh; and the emptying of the Trash, which deletes
// for good and never overlaps a run. It keeps no state of its own: what the
// screens read lives in the model's removals part.
class RemovalRunner {
public:
    explicit RemovalRunner(AppModel& model);
    RemovalRunner(const RemovalRunner&) = delete;
    RemovalRunner& operator=(const RemovalRunner&) = delete;

    using Prepare = std::function<RemovalDecision()>;
    using Prune = std::function<void(const MovedPaths&)>;
    // Busy gate, then `prepare` on a worker (it may read the disk and the
    // running programs), then on the GUI thread: nothing, the refusal
    // receipt, or the run with `onMoved` as its pruning. False when busy.
    bool submit(Prepare prepare, Prune onMoved);
    // Applies a decision made on the GUI thread. False when busy.
    bool decide(RemovalDecision decision);
    // Deletes everything in the Trash, with its own receipt rules. False when busy.
    bool emptyTrash();

    // The move-to-Trash sound; replaceable so a silent caller can count it.
    std::function<void()> playSound;

private:
    void apply(RemovalDecision decision);
    void start(RemovalRun run);
    void applyProgress(quint64 generation, int done, int total, const std::string& current);
    void finish(Trash::Outcome outcome, const Prune& onMoved);
    void finishEmptying(Trash::Outcome outcome);

    AppModel& model_;
};

} // namespace corvalinth::model
