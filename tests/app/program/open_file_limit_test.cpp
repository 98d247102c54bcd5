// The program raises its soft limit on open descriptors to the hard one at
// start: the common soft limit of 1,024 is too low for walks that run at
// once with their folders and files open.
#include "tests/support/started_program.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

using corvalinth::testing::StartedProgram;
using corvalinth::testing::TempFolder;

namespace {

// The "Max open files" line of /proc/PID/limits: soft and hard.
std::string openFileLimits(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Max open files", 0) == 0)
            return line;
    return {};
}

TEST(OpenFileLimit, TheSoftLimitIsRaisedToTheHardOneAtStart)
{
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max <= 1024 || saved.rlim_max == RLIM_INFINITY)
        GTEST_SKIP() << "the hard limit leaves nothing to raise";
    struct rlimit low = saved;
    low.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    TempFolder home;
    StartedProgram program({CORVALINTH_PROGRAM},
                           {"HOME=" + home.str(), "PATH=/usr/bin:/bin", "LANG=en_GB.UTF-8", "QT_QPA_PLATFORM=offscreen",
                            "XDG_RUNTIME_DIR=" + home.str(), "QT_LOGGING_RULES=corvalinth.startup.info=true"});
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_GT(program.pid(), 0);
    const bool started = program.waitForError("first frame", 120);
    const std::string limits = openFileLimits(program.pid());
    kill(program.pid(), SIGTERM);
    program.wait(60);
    ASSERT_TRUE(started) << program.error();
    std::istringstream fields(limits.substr(std::string("Max open files").size()));
    unsigned long long soft = 0, hard = 0;
    fields >> soft >> hard;
    EXPECT_EQ(soft, saved.rlim_max) << limits;
    EXPECT_EQ(hard, saved.rlim_max) << limits;
}

} // namespace
