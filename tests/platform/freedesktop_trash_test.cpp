/*
 * Checks exact text, a real child process and callbacks in turn. The file manager check puts shell
 * scripts ahead of the desktop's tools in PATH and talks to them through marker files in the test
 * home, so the scripts must exist before the call. The activity checks install shared handlers and
 * remove them again, so that later tests start without them.
 */
#include "platform/freedesktop_trash.h"
#include "platform/session_services.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace corvalinth::platform;
using namespace corvalinth::testing;

namespace {

TEST(TrashInfo, PercentEncodingKeepsEveryByte)
{
    // Each row runs both ways, so encoding may lose nothing. The slash and the characters - _ . ~
    // stay plain; bytes that are not UTF-8 are encoded one by one, \xff as %FF.
    struct Case {
        std::string raw;
        std::string encoded;
    } cases[] = {
        {"/home/u/with space/100%.txt", "/home/u/with%20space/100%25.txt"},
        {"/a/b-c_d.e~f", "/a/b-c_d.e~f"},
        {std::string("/x/bad-\xff\xfe-name"), "/x/bad-%FF%FE-name"},
        {"/caf\xc3\xa9/#?&=+", "/caf%C3%A9/%23%3F%26%3D%2B"},
        {"/new\nline", "/new%0Aline"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodePath(c.raw), c.encoded);
        EXPECT_EQ(percentDecode(c.encoded), c.raw);
    }
    EXPECT_EQ(percentDecode("50%"), "50%"); // a stray "%" stays

    // The deletion date is local time, so the zone is pinned for second 0 to read
    // 1970-01-01T00:00:00. tzset makes the C library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(trashInfoText("/a b", 0), "[Trash Info]\nPath=/a%20b\nDeletionDate=1970-01-01T00:00:00\n");
    unsetenv("TZ");
    tzset();
}

class SessionServicesTest : public TempHomeTest {};

TEST_F(SessionServicesTest, OpenTrashUsesTheFilesFolderWithoutATrashHandler)
{
    // Stand-ins for the desktop's tools, recording what they were asked.
    fs::path bin = home() / "bin";
    fs::path record = home() / "opened";
    // Succeeds but prints nothing, so a query for a Trash handler gets no name.
    writeText(bin / "xdg-mime", "#!/bin/sh\nexit 0\n");
    // The stand-in file manager stays open until the test lets it go (or a
    // minute passes): a caller that waited for it would take that minute.
    fs::path go = home() / "go";
    // 1200 rounds of 0.05 s make the minute. The record is written under another name and then
    // moved, so the test never finds it half-written.
    writeText(bin / "xdg-open", "#!/bin/sh\ni=0\nwhile [ ! -e '" + go.string() + "' ] && [ $i -lt 1200 ]; do sleep 0.05; "
                                    "i=$((i+1)); done\nprintf '%s' \"$1\" > '" + record.string() + ".tmp' && mv '"
                                    + record.string() + ".tmp' '" + record.string() + "'\n");
    fs::permissions(bin / "xdg-mime", fs::perms::owner_all);
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    auto start = std::chrono::steady_clock::now();
    // 0 means no answer yet, so a failure (-1) also ends the wait below. Atomic, as the callback
    // may run on another thread.
    std::atomic<int> answered{0};
    openTrashInFileManager(homeTrashFilesFolder(), [&answered](bool reached) { answered = reached ? 1 : -1; });
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)); // never waits
    writeText(go, "");
    for (int i = 0; i < 600 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The script creates the record before it exits, so the answer can come later and needs its
    // own wait of up to 600 x 50 ms = 30 s.
    for (int i = 0; i < 600 && answered == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(answered, 1); // the stand-in ended well: a program took the Trash
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), homeTrashFilesFolder());
}

TEST(ProcessActivityHook, BeginsAndEndsAroundAJob)
{
    {
        ProcessActivity quiet("no handlers: nothing happens");
    }
    std::vector<std::string> log;
    // The token returned by the first handler must reach the second, hence "end 7" below.
    setActivityHandlers(
        [&](const std::string& reason) {
            log.push_back("begin " + reason);
            return 7u;
        },
        [&](std::uint64_t token) { log.push_back("end " + std::to_string(token)); });
    {
        ProcessActivity activity("Emptying the Trash");
    }
    // The handlers hold log by reference, so they must be gone before it is.
    setActivityHandlers({}, {});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "begin Emptying the Trash");
    EXPECT_EQ(log[1], "end 7");
    playTrashSound(); // silent without a sound server; must simply return

    // The real inhibitor: without a system bus each activity goes without.
    installIdleInhibitor();
    {
        ProcessActivity activity("Moving selected files to the Trash");
    }
    setActivityHandlers({}, {});
}

} // namespace
