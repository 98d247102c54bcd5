// SIGTERM, SIGINT and SIGHUP while an item is being moved to the Trash: the
// program finishes the item in hand, leaves the rest, and then ends. The
// probe program pauses the first move between its .trashinfo and its rename,
// the one moment a signal used to leave an entry in the Trash with no item.
#include "tests/support/fixture_tree.h"
#include "tests/support/started_program.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace corvalinth::testing;

namespace {

class TerminationTest : public TempHomeTest {};

TEST_F(TerminationTest, ASignalAtTheRenameFinishesTheItemInHandThenTheProgramEnds)
{
    const fs::path files = dataHome() / "Trash" / "files";
    const fs::path info = dataHome() / "Trash" / "info";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(dataHome() / "Trash");
        fs::remove_all(home() / "work");
        std::vector<std::string> items;
        for (const char* name : {"first.txt", "second.txt", "third.txt"}) {
            writeText(home() / "work" / name, name);
            items.push_back((home() / "work" / name).string());
        }
        std::vector<std::string> arguments = {TERMINATION_PROBE, home().string()};
        arguments.insert(arguments.end(), items.begin(), items.end());

        StartedProgram probe(arguments);
        ASSERT_GT(probe.pid(), 0);
        ASSERT_TRUE(probe.waitForOutput("paused\n", 120)) << "the probe never reached the rename: " << probe.error();
        ASSERT_EQ(kill(probe.pid(), signal), 0);
        probe.send("g");
        const int status = probe.wait(120);
        ASSERT_NE(status, -1) << "the probe did not end";
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                       << (WIFSIGNALED(status) && WTERMSIG(status) == signal ? ", mid-move" : "")
                                       << "\n" << probe.error();
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        }

        // Every entry in the Trash is whole: an item with its .trashinfo,
        // and no .trashinfo without its item.
        std::set<std::string> inFiles, inInfo;
        if (fs::exists(files))
            for (const auto& e : fs::directory_iterator(files))
                inFiles.insert(e.path().filename().string());
        if (fs::exists(info))
            for (const auto& e : fs::directory_iterator(info))
                inInfo.insert(e.path().filename().string());
        std::set<std::string> expectedInfo;
        for (const auto& name : inFiles)
            expectedInfo.insert(name + ".trashinfo");
        EXPECT_EQ(inInfo, expectedInfo) << "an orphan .trashinfo, or an item without one";

        // The item in hand finished its move; the others stayed, untouched.
        EXPECT_EQ(inFiles, (std::set<std::string>{"first.txt"}));
        EXPECT_FALSE(fs::exists(items[0]));
        EXPECT_EQ(readAll(items[1]), "second.txt");
        EXPECT_EQ(readAll(items[2]), "third.txt");
    }
}

// Work may still be under way when the signal comes and the program ends:
// workers reporting to the model (a measurement that finished just then), a
// scan that the model's end stops. The program ends cleanly all the same,
// with the status that names the signal. A crash here comes in a few runs
// of a hundred, so each case runs several times.
TEST_F(TerminationTest, TheProgramEndsCleanlyWhileWorkIsStillUnderWay)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"workers still reporting", {"--reporting"}},
        {"a scan under way", {"--scanning", "/usr"}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 10; ++round) {
            for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal) + ", round " + std::to_string(round));
                std::vector<std::string> arguments = {TERMINATION_PROBE, home().string()};
                arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
                StartedProgram probe(arguments);
                ASSERT_GT(probe.pid(), 0);
                ASSERT_TRUE(probe.waitForOutput("started\n", 120)) << "the probe never started: " << probe.error();
                ASSERT_EQ(kill(probe.pid(), signal), 0);
                const int status = probe.wait(120);
                ASSERT_NE(status, -1) << "the probe did not end";
                ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                               << "\n" << probe.error();
                EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
            }
        }
    }
}

} // namespace
