// A settings file that is not a regular file (a named pipe: opening one for
// reading waits for a writer) or is far too large to be one must not stop the
// program from starting.
#include "tests/support/started_program.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using corvalinth::testing::StartedProgram;
using corvalinth::testing::TempFolder;

namespace {

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(SettingsFile, APipeInItsPlaceStartsWithTheDefaultsAndSaysSoOnce)
{
    TempFolder home;
    const fs::path file = home.path() / ".config" / "Vestrami" / "Corvalinth.conf";
    fs::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);

    StartedProgram program({CORVALINTH_PROGRAM},
                           {"HOME=" + home.str(), "PATH=/usr/bin:/bin", "LANG=en_GB.UTF-8", "QT_QPA_PLATFORM=offscreen",
                            "XDG_RUNTIME_DIR=" + home.str(), "QT_LOGGING_RULES=corvalinth.startup.info=true"});
    ASSERT_GT(program.pid(), 0);
    // The window draws (the settings were read) instead of waiting on the pipe.
    const bool drawn = program.waitForError("first frame", 120);
    kill(program.pid(), SIGTERM);
    const int status = program.wait(60);
    ASSERT_TRUE(drawn) << "start-up did not get past the settings file:\n" << program.error();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_EQ(count(program.error(), file.string()), 1u) << program.error();
    EXPECT_EQ(count(program.error(), "default settings"), 1u) << program.error();
    EXPECT_TRUE(fs::is_fifo(file)); // left as it was
}

// 3 GB that hold no data (the size a damaged file was seen at): reading it
// took a minute and 6 GB before the window came.
TEST(SettingsFile, AHugeOneStartsWithTheDefaultsAndSaysSoOnce)
{
    TempFolder home;
    const fs::path file = home.path() / ".config" / "Vestrami" / "Corvalinth.conf";
    fs::create_directories(file.parent_path());
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
    close(fd);

    StartedProgram program({CORVALINTH_PROGRAM},
                           {"HOME=" + home.str(), "PATH=/usr/bin:/bin", "LANG=en_GB.UTF-8", "QT_QPA_PLATFORM=offscreen",
                            "XDG_RUNTIME_DIR=" + home.str(), "QT_LOGGING_RULES=corvalinth.startup.info=true"});
    ASSERT_GT(program.pid(), 0);
    const bool drawn = program.waitForError("first frame", 120);
    kill(program.pid(), SIGTERM);
    const int status = program.wait(60);
    ASSERT_TRUE(drawn) << "start-up did not get past the settings file:\n" << program.error();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
    EXPECT_EQ(count(program.error(), file.string()), 1u) << program.error();
    EXPECT_EQ(count(program.error(), "is larger than 1 MB, so Corvalinth starts with the default settings"), 1u)
        << program.error();
    EXPECT_EQ(fs::file_size(file), std::uintmax_t{3} << 30); // left as it was
}

} // namespace
