#pragma once

#include "storage/trash/trash.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

// What a removal flow hands the runner: either nothing to do, a refusal
// that becomes the receipt on its own, or a run of moves to the Trash.
namespace corvalinth::model {

using MovedPaths = std::set<std::string>;

struct RemovalRun {
    std::string subject;
    int total = 0;                                // items in the run
    std::optional<std::string> removingDesktopID; // the application whose data or uninstall this is
    // Moves the items, reporting each through the progress callback; runs
    // on a worker thread and re-checks every item just before it moves.
    std::function<Trash::Outcome(const Trash::Progress&)> work;
    // Removes the moved items from the model's lists; on the model's thread.
    std::function<void(const MovedPaths&)> onMoved;
};

struct RemovalDecision {
    enum class Kind { nothing, refusal, run };
    Kind kind = Kind::nothing;
    Trash::Outcome refusal; // kind refusal: the receipt, nothing moved
    RemovalRun run;         // kind run

    static RemovalDecision nothing() { return {}; }
    static RemovalDecision refuse(Trash::Outcome receipt)
    {
        RemovalDecision d;
        d.kind = Kind::refusal;
        d.refusal = std::move(receipt);
        return d;
    }
    static RemovalDecision start(RemovalRun run)
    {
        RemovalDecision d;
        d.kind = Kind::run;
        d.run = std::move(run);
        return d;
    }
};

// A refusal receipt: nothing moved, one line per refused item.
Trash::Outcome refusalReceipt(std::vector<Trash::Failure> failed, std::string subject);

} // namespace corvalinth::model
