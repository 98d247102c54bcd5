#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvalinth {

// The home folder search used when no scan is loaded: a bounded live walk
// of the home folder that collects the paths of entries whose names
// contain a text, ignoring case and diacritics.
//
// The walk runs on a few threads of its own, stays on the home folder's
// file system (a folder on another one is listed, not entered), never
// follows links, skips hidden entries (and so everything
// in hidden folders), and leaves out the Trash and the program's own
// folders. It stops once it holds `limit` paths or when its time budget
// runs out, and then answers with what it found; a folder that hangs (a
// dead network mount) therefore cannot hold the caller. Every run answers
// its caller exactly once.
class MetadataSearch {
public:
    static constexpr double kTimeBudget = 4.0; // seconds

    using Completion = std::function<void(std::vector<std::string>)>;
    // Asked now and then while the run waits; true ends it early with what
    // it found so far (its caller no longer wants the answer).
    using Cancelled = std::function<bool()>;

    // Starts a run and returns at once. `done` is called exactly once, on a
    // thread of the run, with at most `limit` paths in the order found.
    // `cancelled` is never asked after `done` was called.
    static void start(const std::string& needle, int limit, Completion done, double budget = kTimeBudget,
                      Cancelled cancelled = {});

    // Runs and waits for the answer (at most about `budget` seconds).
    static std::vector<std::string> run(const std::string& needle, int limit, double budget = kTimeBudget,
                                        Cancelled cancelled = {});

    // The budget runs use unless told otherwise; tests lengthen it so that
    // only a cancel can end a run held by a folder that hangs.
    static double defaultBudget();
    static void setDefaultBudgetForTesting(double seconds); // 0: back to kTimeBudget

    // Test hook: called with each folder's path just before the folder is
    // read, on the walking thread. Tests use it to make one folder hang.
    static void setFolderHook(std::function<void(const std::string&)> hook);
};

} // namespace corvalinth
