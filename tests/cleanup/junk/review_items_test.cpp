/*
 * Checks the rows left for the user to judge: device backups, large unrecognised folders and old
 * downloads. Each test builds real files in a temporary home folder, sets their times where age
 * matters, and asks the scanner for one group with a minimum size. Small minimums keep the files
 * small, and expected sizes are measured from the finished files because allocation depends on the
 * file system.
 */
#include "cleanup/junk/dev_junk_scanner.h"
#include "storage/trash/trash.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::setModifiedTime;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// Sorted so that the comparison does not depend on the order in which the scanner lists folders; a
// name starting with a dot comes before one starting with a letter.
std::vector<std::string> ids(const std::vector<JunkFinding>& items)
{
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.id);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class ReviewItems : public TempHomeTest {
protected:
    std::string h() const { return home().string(); }
};

TEST_F(ReviewItems, DeviceBackupsAtTheMinimum)
{
    const fs::path backups = home() / "Library/Application Support/MobileSync/Backup";
    allocateFile(backups / "00008101-A/Manifest.db", 300'000);
    // A loose file beside the backup folders must not become a row of its own.
    writeText(backups / "stray-file", "x");
    const std::int64_t size = Trash::measure((backups / "00008101-A").string());

    DevJunkScanner scanner(h());
    // The minimum is inclusive: exactly `size` keeps the row, and one byte more, at the end of the
    // test, drops it.
    auto atMinimum = scanner.deviceBackups(size);
    ASSERT_EQ(atMinimum.size(), 1u);
    const auto& b = atMinimum[0];
    EXPECT_EQ(b.id, "review:backup:00008101-A");
    EXPECT_EQ(b.title, "iPhone or iPad backup");
    EXPECT_EQ(b.path, (backups / "00008101-A").string());
    EXPECT_EQ(b.consequence,
              "The only copy of what was on that device — delete it in your file manager, under Manage Backups");
    EXPECT_EQ(b.tool, "Devices");
    EXPECT_EQ(b.size, size);
    EXPECT_EQ(b.tier, JunkTier::review);
    EXPECT_EQ(b.evidence, JunkEvidence::unverified);
    // Together with the missing identity, this keeps a backup from being ticked or moved: it is
    // shown for information only.
    EXPECT_FALSE(b.removable);
    EXPECT_FALSE(b.identity.has_value());
    EXPECT_TRUE(b.owners.empty());
    EXPECT_EQ(b.daysSinceTouched, 0);
    EXPECT_TRUE(scanner.deviceBackups(size + 1).empty());
}

TEST_F(ReviewItems, LargeFoldersLeaveStandardLinkedAndCatalogueFoldersOut)
{
    const off_t big = 2'000'000;
    // Each folder is over the minimum, so size cannot explain an absence. ".gradle/other" is
    // outside the catalogue's ".gradle/caches", yet the whole ".gradle" folder is left out.
    for (const char* name : {"bigproject", "Documents", "Public", ".Trash", "Videos", ".local/x", ".var/x", "snap/x",
                             "go/src", ".gradle/other", "My Stuff", ".hidden-big"})
        allocateFile(home() / name / "blob", big);
    // The link leads to a folder that is listed already; following it would report the same bytes
    // twice.
    fs::create_directory_symlink(home() / "bigproject", home() / "linked-big");
    allocateFile(home() / "small/blob", 100'000);
    // An XDG user folder directly in the home folder is standard too.
    writeText(configHome() / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/My Stuff\"\n");

    DevJunkScanner scanner(h());
    auto items = scanner.largeUnidentifiedFolders(1'000'000, catalogueLocations(h()));
    EXPECT_EQ(ids(items), (std::vector<std::string>{"review:dir:.hidden-big", "review:dir:bigproject"}));
    for (const auto& i : items) {
        EXPECT_EQ(i.consequence, "Contents not recognised");
        EXPECT_EQ(i.tool, "Unidentified");
        EXPECT_EQ(i.title, fs::path(i.path).filename().string());
        EXPECT_EQ(i.size, corvalinth::testing::findAllocatedTotal(i.path).bytes);
    }
}

TEST_F(ReviewItems, OldDownloadsCountOnlyWhatIsOlderThanTheCutOff)
{
    // The clock is read once and handed on, so the files set one second apart around the cut-off
    // cannot shift while the test runs.
    const std::int64_t now = ::time(nullptr);
    const std::int64_t cutoff = now - DevJunkScanner::kOldDownloadAge;
    const fs::path downloads = home() / "Downloads";
    for (int i = 0; i < 40; ++i) {
        allocateFile(downloads / ("old-" + std::to_string(i)), 20'480);
        setModifiedTime(downloads / ("old-" + std::to_string(i)), cutoff - 1 - i);
    }
    // Old means strictly before the cut-off, so a file exactly on it is left out. This file, the
    // old ".DS_Store" and the recent one are each far larger than an old file, so counting one by
    // mistake would also upset the size.
    allocateFile(downloads / "at-cutoff", 1'000'000);
    setModifiedTime(downloads / "at-cutoff", cutoff);
    allocateFile(downloads / ".DS_Store", 1'000'000);
    setModifiedTime(downloads / ".DS_Store", cutoff - 1000);
    allocateFile(downloads / "recent", 1'000'000);

    DevJunkScanner scanner(h());
    // The 40 old files have the same length, so measuring one and multiplying gives the total,
    // which also serves as the minimum that is just met.
    const std::int64_t oldBytes = 40 * Trash::measure((downloads / "old-0").string());
    auto items = scanner.oldDownloadsAt(oldBytes, now);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "review:downloads");
    EXPECT_EQ(items[0].title, "Old downloads");
    EXPECT_EQ(items[0].path, downloads.string());
    EXPECT_EQ(items[0].size, oldBytes);
    EXPECT_EQ(items[0].consequence, "40 items in Downloads, unchanged for more than three months");
    EXPECT_EQ(items[0].tool, "Your files");
    // The loop's last file, with i = 39, is the oldest at `cutoff - 40`.
    EXPECT_EQ(items[0].daysSinceTouched, DevJunkScanner::daysSince(cutoff - 40, now));
    // Below the minimum, however many there are: nothing.
    EXPECT_TRUE(scanner.oldDownloadsAt(oldBytes + 1, now).empty());

    // One old item is counted in the singular.
    fs::remove_all(downloads);
    allocateFile(downloads / "one", 20'480);
    setModifiedTime(downloads / "one", cutoff - 1);
    auto one = scanner.oldDownloadsAt(1, now);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].consequence, "1 item in Downloads, unchanged for more than three months");
}

TEST_F(ReviewItems, TheDownloadFolderComesFromUserDirsAndIsNeverTheHomeFolder)
{
    // One scanner serves the whole test while the settings file is rewritten, so the folder has to
    // be looked up on each call and not kept from construction.
    DevJunkScanner scanner(h());
    fs::create_directories(home() / "Downloads");
    EXPECT_EQ(scanner.downloadsFolder(), h() + "/Downloads");

    fs::create_directories(home() / "Incoming");
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n");
    EXPECT_EQ(scanner.downloadsFolder(), h() + "/Incoming");
    // The sentence names the folder the user knows.
    allocateFile(home() / "Incoming/old.iso", 20'480);
    // This call uses the real clock, so the time is set to 1,000 seconds after the start of 1970,
    // well before any cut-off.
    setModifiedTime(home() / "Incoming/old.iso", 1'000);
    auto items = scanner.oldDownloads(1);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, h() + "/Incoming");
    EXPECT_EQ(items[0].consequence, "1 item in Incoming, unchanged for more than three months");

    // A download folder set to the home folder itself gives an empty path and therefore no row.
    // Otherwise old files lying directly in the home folder, like the one made below, would be
    // reported as downloads.
    writeText(configHome() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    EXPECT_EQ(scanner.downloadsFolder(), "");
    allocateFile(home() / "old-in-home", 20'480);
    setModifiedTime(home() / "old-in-home", 1'000);
    EXPECT_TRUE(scanner.oldDownloads(1).empty());
}
