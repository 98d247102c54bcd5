#include "platform/desktop_entry.h"

#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvalinth;
using namespace corvalinth::platform;
using namespace corvalinth::testing;

namespace {

// Anyone can drop a file named *.desktop into the applications folder; one
// that is not a small regular file must be turned down, not read forever.
TEST(DesktopEntryParsing, PipeNamedDesktopIsRefusedWithoutWaitingForAWriter)
{
    TempFolder folder;
    std::string fifo = (folder.path() / "pipe.desktop").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto reading = std::async(std::launch::async, [&] { return readDesktopEntry(fifo); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Unblock the reader so the test ends instead of hanging.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        reading.wait();
        FAIL() << "reading a pipe named .desktop waited for a writer";
    }
    EXPECT_FALSE(reading.get().has_value());
}

TEST(DesktopEntryParsing, OversizedOrDeviceFilesAreRefused)
{
    TempFolder folder;
    // A valid entry followed by a multi-megabyte line.
    fs::path huge = folder.path() / "huge.desktop";
    writeText(huge, "[Desktop Entry]\nType=Application\nName=Huge\nComment=" + std::string(3 << 20, 'x') + "\n");
    EXPECT_FALSE(readDesktopEntry(huge.string()).has_value());

    // A link to an endless device.
    fs::path zero = folder.path() / "zero.desktop";
    fs::create_symlink("/dev/zero", zero);
    EXPECT_FALSE(readDesktopEntry(zero.string()).has_value());

    // An ordinary entry still reads.
    fs::path plain = folder.path() / "plain.desktop";
    writeText(plain, "[Desktop Entry]\r\nType=Application\r\nName=Plain\r\nExec=tool \"a b\" c\\\n");
    auto entry = readDesktopEntry(plain.string());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "Plain");
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->exec, "tool \"a b\" c\\");
}

// Malformed entries give none or a best-effort reading, never a crash.
TEST(DesktopEntryParsing, MalformedEntriesAreHandled)
{
    TempFolder folder;
    struct Case {
        const char* name;
        std::string text;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"only-bracket", "[\n", false},
        {"unclosed-group", "[Desktop Entry\nName=x\n", false},
        {"no-equals", "[Desktop Entry]\nName\n", false},
        {"nul-and-bad-utf8", std::string("[Desktop Entry]\nName=a\0b\xff\xfe\nType=Application\n", 40), true},
        {"trailing-backslash", "[Desktop Entry]\nName=x\\\nExec=\"open\\\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = folder.path() / (std::string(c.name) + ".desktop");
        writeText(file, c.text);
        auto entry = readDesktopEntry(file.string());
        EXPECT_EQ(entry.has_value(), c.reads);
    }
    // Exec values with an open quote or a dangling backslash.
    EXPECT_FALSE(splitExecArguments("\"open\\").has_value());
    EXPECT_FALSE(splitExecArguments("'open").has_value());
    auto trailing = splitExecArguments("tool arg\\");
    ASSERT_TRUE(trailing.has_value());
    EXPECT_EQ(trailing->back(), "arg\\");
}

} // namespace
