/*
 * Gives the removal tests a model whose sounds are counted, ways to wait for its runner, a view of
 * the real Trash through the trash-cli commands, and real programs to act as running owners. The
 * runner pointer is borrowed from the model: the base SetUp has to come first, and TearDown waits
 * for the worker before the model goes. Tests submit work, wait until idle and then compare
 * receipts with what is on disk. The free functions supply findings and running-program lists
 * built from real files and processes.
 */
#include "tests/model/removal/removal_fixture.h"

#include "storage/trash/trash.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvalinth::testing {

using namespace corvalinth::model;

void RemovalTest::SetUp()
{
    ModelTest::SetUp();
    runner = &model->removals().runner();
    runner->playSound = [this] { ++soundsPlayed; };
}

void RemovalTest::TearDown()
{
    EXPECT_TRUE(waitUntilIdle());
    runner = nullptr;
    ModelTest::TearDown();
}

bool RemovalTest::waitUntilIdle(int milliseconds)
{
    // A missing model counts as idle, so TearDown can call this even if none was made.
    const bool idle =
        waitUntil([this] { return !model || !model->isRemoving(); }, std::chrono::milliseconds(milliseconds));
    // One more pass, so that calls queued during the last step land before the test checks
    // anything.
    QCoreApplication::processEvents();
    return idle;
}

void RemovalTest::submitAndWait(RemovalRunner::Prepare prepare, std::function<void(const MovedPaths&)> onMoved)
{
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(runner->submit(std::move(prepare), std::move(onMoved)));
    ASSERT_TRUE(waitUntilIdle());
}

std::set<std::string> RemovalTest::trashList()
{
    std::set<std::string> out;
    std::istringstream lines(runCommand("trash-list 2>/dev/null"));
    std::string line;
    // Date (10), space, time (8) and space take 20 characters, so the path starts at index 20.
    // Shorter lines hold no path and are dropped.
    while (std::getline(lines, line)) {
        // "YYYY-MM-DD HH:MM:SS /path"
        if (line.size() > 20)
            out.insert(line.substr(20));
    }
    return out;
}

bool RemovalTest::trashRestore(const std::string& originalPath)
{
    // The 0 answers the question which entry to restore, and picks the first one offered.
    runCommand("echo 0 | trash-restore '" + originalPath + "' >/dev/null 2>&1");
    // Looks at the item itself without following it, so a restored link counts even if its target
    // is gone.
    return fs::exists(fs::symlink_status(originalPath));
}

RunningAppsProvider runningFrom(const fs::path& folder)
{
    // The folder is resolved on each call, not once, because it may not exist yet when the
    // provider is made.
    return [folder] {
        // /proc names the executable by its resolved path.
        std::error_code ec;
        const std::string where = plainPath(fs::weakly_canonical(folder, ec));
        std::vector<OwnerCheck::RunningApp> mine;
        for (auto& app : OwnerCheck::runningApps())
            if (app.bundlePath && OwnerCheck::isUnder(*app.bundlePath, where))
                mine.push_back(std::move(app));
        return mine;
    };
}

RunningProgram::RunningProgram(const fs::path& folder, const std::string& name)
{
    fs::create_directories(folder);
    const fs::path program = folder / name;
    fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    std::string arg0 = name, arg1 = "60";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    char* envp[] = {nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp) != 0) {
        // Keeps the destructor from signalling a process that was never started.
        pid_ = -1;
        return;
    }
    // Running once /proc shows the copied program as its executable.
    const std::string exe = "/proc/" + std::to_string(pid_) + "/exe";
    for (int i = 0; i < 1000 && !started_; ++i) { // up to 10 s on a loaded machine
        std::error_code ec;
        // A failed read gives an empty path, which never equals the program, so the loop simply
        // tries again.
        started_ = fs::read_symlink(exe, ec) == program;
        if (!started_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RunningProgram::~RunningProgram()
{
    // Waiting after the kill reaps the process, so no zombie is left behind in /proc.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string plainPath(const fs::path& p)
{
    // Works on the text of the path and resolves no links, so a folder reached through a link
    // keeps the link's name.
    return fs::absolute(p).lexically_normal().string();
}

JunkFinding measuredCache(const std::string& id, const std::string& title, const fs::path& folder, const fs::path& root,
                          std::vector<std::string> owners, bool removable)
{
    writeFile(folder / "blob", 30'000, 3);
    JunkFinding f;
    f.id = id;
    f.title = title;
    f.path = plainPath(folder);
    f.tier = JunkTier::safe;
    // Has to follow the write: size and identity are those of the folder with its blob inside.
    auto m = Trash::measureItem(f.path, false, {}, {});
    f.size = m.bytes;
    f.identity = m.identity;
    f.owners = std::move(owners);
    f.removable = removable;
    f.root = plainPath(root);
    return f;
}

} // namespace corvalinth::testing
