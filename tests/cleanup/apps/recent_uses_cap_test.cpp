// The desktop's list of recently used files is read whole, so one larger
// than its cap is not read at all: the apps keep what their other records
// say, and one line names the file.
#include "cleanup/apps/app_inventory.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

class RecentUsesCapTest : public TempHomeTest {
protected:
    std::optional<int> writersLastUse()
    {
        auto where = platform::RegistryLocations::fromEnvironment();
        where.flatpakInstallations = {(dataHome() / "flatpak").string()};
        where.snapMountRoot = (home() / "no-snap").string();
        where.snapFileRoot = (home() / "no-snap-files").string();
        AppInventory inventory(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
                               [where](const std::string& id) { return platform::isApplicationInstalled(id, where); });
        const auto found = inventory.scan({}).get();
        for (const auto& app : found.apps)
            if (app.bundleID == "writer")
                return app.lastUsedDays;
        ADD_FAILURE() << "the app was not listed";
        return std::nullopt;
    }
};

} // namespace

TEST_F(RecentUsesCapTest, AListOverItsCapIsNotReadAndNamedOnce)
{
    // An AppImage the list names as used ten days ago, last read long before.
    const std::int64_t now = std::time(nullptr);
    const fs::path bundle = home() / "Apps/Writer.AppImage";
    writeFile(bundle, 10000);
    ::chmod(bundle.c_str(), 0755);
    struct timespec old[2] = {{now - 400 * 86400, 0}, {now - 400 * 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, bundle.c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    writeText(dataHome() / "applications/writer.desktop", desktopEntryText("Writer", bundle.string()));
    char stamp[32];
    const std::time_t tenDaysAgo = now - 10 * 86400 - 60;
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&tenDaysAgo));
    const std::string list =
        std::string("<?xml version=\"1.0\"?>\n<xbel><bookmark href=\"file:///x\"><info><metadata>"
                    "<bookmark:applications><bookmark:application name=\"Writer.AppImage\" "
                    "exec=\"&apos;Writer.AppImage %u&apos;\" modified=\"")
        + stamp + "\" count=\"1\"/></bookmark:applications></metadata></info></bookmark>\n";
    const fs::path file = dataHome() / "recently-used.xbel";

    writeText(file, list + "</xbel>\n");
    EXPECT_EQ(writersLastUse(), 10);

    // The same list padded past its cap of 16 MB.
    writeText(file, list + "<!--" + std::string(16'000'000, ' ') + "-->\n</xbel>\n");
    ::testing::internal::CaptureStderr();
    EXPECT_NE(writersLastUse(), 10);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "corvalinth: " + file.string() + " is larger than 16 MB, so it was left unread.\n");
}
