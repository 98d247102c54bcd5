#pragma once

#include "model/app_model.h"
#include "cleanup/junk/junk_finding.h"
#include "model/removal/removal_runner.h"
#include "model/removal/running_apps.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace corvalinth::testing {

// A temporary home with a real Trash in it and a fresh model whose removals
// never play a sound (they count instead).
class RemovalTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the runner's worker and its hand-overs run until nothing is on
    // its way; false on time-out.
    bool waitUntilIdle(int milliseconds = 30000);
    // Submits and waits.
    void submitAndWait(model::RemovalRunner::Prepare prepare,
                       std::function<void(const model::MovedPaths&)> onMoved = {});

    // The original paths trash-list reports for the home trash.
    std::set<std::string> trashList();
    // Restores one trashed item with trash-restore; true when it is back.
    bool trashRestore(const std::string& originalPath);

    model::RemovalRunner* runner = nullptr;
    int soundsPlayed = 0;
};

// A real program running under a name of the test's choosing: a copy of
// sleep(1) started as `name`, stopped when the object goes.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& folder, const std::string& name);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    bool isRunning() const { return started_; }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// The running programs whose executable lies in `folder`: the ones the
// test started itself, read from /proc. A browser or chat program running
// on this machine under the same name is not among them.
model::RunningAppsProvider runningFrom(const std::filesystem::path& folder);

std::string plainPath(const std::filesystem::path& p);

// A safe cache folder holding one 30 KB file, measured the way the finder
// measures it, under `root`.
JunkFinding measuredCache(const std::string& id, const std::string& title, const std::filesystem::path& folder,
                          const std::filesystem::path& root, std::vector<std::string> owners, bool removable = true);

} // namespace corvalinth::testing
