#pragma once

#include "model/jobs/gui_relay.h"
#include "model/removal/removal_progress.h"
#include "model/removal/removal_run.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvalinth {

// Runs every removal of the program one at a time: the busy gate, the
// preparation of a flow off the GUI thread, the run on a worker with one
// progress update per item, the receipt, the move-to-Trash sound and the
// pruning of what moved; and the emptying of the Trash, which deletes for
// good and so never overlaps a run. All state lives on the owner's thread.
class RemovalRunner : public QObject {
    Q_OBJECT
public:
    explicit RemovalRunner(QObject* parent = nullptr);
    ~RemovalRunner() override;

    // A run, a preparation or the emptying of the Trash is on its way.
    bool isRemoving() const;
    bool isPreparing() const { return preparing_; }
    bool isEmptyingTrash() const { return emptyingTrash_; }
    std::uint64_t removalGeneration() const { return generation_; }
    const std::optional<RemovalProgress>& removalProgress() const { return progress_; }
    const std::optional<std::string>& removingAppID() const { return removingAppID_; }
    const std::optional<Trash::Outcome>& lastOutcome() const { return lastOutcome_; }

    // The receipt shown; the screens clear it when the user dismisses it.
    void setLastOutcome(std::optional<Trash::Outcome> outcome);

    using Prepare = std::function<RemovalDecision()>;
    // Busy gate, then `prepare` on a worker (it reads the disk and the
    // running programs), then on this thread: nothing, the refusal receipt,
    // or the run with `onMoved` as its pruning. False when busy.
    bool submit(Prepare prepare, std::function<void(const MovedPaths&)> onMoved);
    // Applies a decision made on this thread (no preparation needed).
    bool decide(RemovalDecision decision);
    // Deletes everything in the Trash; its own receipt rules. False when busy.
    bool emptyTrash();

    // The move-to-Trash sound; replaceable so a silent caller can count it.
    std::function<void()> playSound;

signals:
    void removalGenerationChanged();
    void removalProgressChanged();
    void removingAppIDChanged();
    void lastOutcomeChanged();
    void isEmptyingTrashChanged();
    void isRemovingChanged();
    // A removal or the emptying ended (also with nothing moved): the disk
    // facts should be measured again.
    void diskRefreshNeeded();
    // The finish step has run (after the receipt, the sound and the pruning).
    void removalFinished();

private:
    void apply(RemovalDecision decision);
    void start(RemovalRun run);
    void applyProgress(std::uint64_t generation, int done, int total, const std::string& current);
    void finish(Trash::Outcome outcome, const std::function<void(const MovedPaths&)>& onMoved);
    void finishEmptying(Trash::Outcome outcome);
    void setRemovingAppID(std::optional<std::string> id);
    void setProgress(std::optional<RemovalProgress> progress);
    void setPreparing(bool preparing);
    void setEmptying(bool emptying);
    void noteBusyChange(bool before);

    std::shared_ptr<GuiRelay> relay_;
    std::uint64_t generation_ = 0;
    std::optional<RemovalProgress> progress_;
    std::optional<std::string> removingAppID_;
    std::optional<Trash::Outcome> lastOutcome_;
    bool emptyingTrash_ = false;
    bool preparing_ = false;
};

} // namespace corvalinth
