/*
 * Runs the folder and report helpers against real files: picking the first folder among given
 * paths, saving a report, and choosing where the save dialog starts. Each test builds its own
 * TempFolder, calls one helper and compares the answer with paths under that folder. The save test
 * also needs a folder that refuses writes, which it makes differently for root and for an ordinary
 * user.
 */
#include "app/opened_folders.h"
#include "app/report_saving.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

using corvalinth::testing::TempFolder;
using corvalinth::testing::TmpfsMount;
using namespace corvalinth::app;
namespace fs = std::filesystem;

TEST(OpenedFolders, FirstPathThatIsAFolderOnDisk)
{
    TempFolder t;
    const std::string file = t.str() + "/notes.txt";
    const std::string first = t.str() + "/first";
    const std::string second = t.str() + "/second";
    const std::string link = t.str() + "/link";
    std::ofstream(file) << "x";
    fs::create_directory(first);
    fs::create_directory(second);
    // The link's row expects the link's own path back, so a result resolved to "second" would
    // fail.
    fs::create_directory_symlink(second, link);

    struct Row {
        const char* name;
        std::vector<std::string> paths;
        std::optional<std::string> folder;
    };
    const std::vector<Row> rows = {
        {"a file then a folder", {file, first}, first},
        {"two folders", {first, second}, first},
        {"files only", {file, file}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"missing path", {t.str() + "/gone", second}, second},
        {"a link to a folder", {link}, link},
        {"a trailing slash on a file is no folder", {file + "/"}, std::nullopt},
        {"empty argument", {"", first}, first},
    };
    for (const Row& row : rows)
        EXPECT_EQ(firstFolder(row.paths), row.folder) << row.name;
}

TEST(ReportSaving, WholeFileOrNothing)
{
    TempFolder t;
    const std::string text = "Corvalinth diagnostic report\nline\n";

    const std::string target = t.str() + "/Corvalinth diagnostic report.txt";
    // The old text is 54 bytes and the new one 34, so writing over it without truncating would
    // leave 20 old bytes at the end.
    std::ofstream(target) << "an older and much longer report that must go entirely\n";
    // An empty result means success; a failure carries a title and an explanation.
    EXPECT_FALSE(saveReport(target, text).has_value());
    std::stringstream saved;
    saved << std::ifstream(target).rdbuf();
    EXPECT_EQ(saved.str(), text);
    EXPECT_EQ(saved.str().back(), '\n');

    // A folder that cannot be written: without write permission for a user,
    // a read-only mount for root (who writes through permissions).
    const fs::path locked = t.path() / "locked";
    fs::create_directory(locked);
    // Declared outside the branch so that the mount object lives through the save and the checks
    // after it, and declared after the TempFolder so that it is destroyed first.
    std::optional<TmpfsMount> mount;
    if (geteuid() == 0) {
        mount.emplace(locked, "1m");
        // A remount ignores source and type, hence the nulls. Where the process may not mount, the
        // test is skipped, since root would simply succeed in writing.
        if (!mount->mounted() || ::mount(nullptr, locked.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            GTEST_SKIP() << "cannot make a read-only folder as root here";
    } else {
        // Read and execute stay so that is_empty can still list the folder further down.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    auto failure = saveReport((locked / "report.txt").string(), text);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, "The report \u201Creport.txt\u201D couldn\u2019t be saved.");
    // The user's locked folder gives the first reason, root's read-only mount the second.
    EXPECT_TRUE(failure->explanation.find("Permission denied") != std::string::npos
                || failure->explanation.find("Read-only file system") != std::string::npos)
        << failure->explanation;
    // A failed save leaves nothing behind, neither a partial report nor a temporary file.
    EXPECT_TRUE(fs::is_empty(locked));
    if (geteuid() != 0)
        fs::permissions(locked, fs::perms::owner_all);
}

TEST(ReportSaving, DialogStartsOnTheDesktopThatExists)
{
    struct Row {
        const char* name;
        bool homeDesktop;  // ~/Desktop exists
        const char* named; // what user-dirs.dirs names ("" for nothing)
        bool namedExists;
        const char* expected; // relative to the home folder
    };
    const Row rows[] = {
        {"the named desktop", true, "Schreibtisch", true, "Schreibtisch"},
        {"no Desktop line, ~/Desktop exists", true, "", false, "Desktop"},
        {"no Desktop line, no ~/Desktop", false, "", false, ""},
        {"a named desktop that is gone", true, "Bureau", false, "Desktop"},
        {"a named desktop that is gone, no ~/Desktop", false, "Bureau", false, ""},
    };
    for (const Row& row : rows) {
        TempFolder t;
        if (row.homeDesktop)
            fs::create_directory(t.path() / "Desktop");
        // An empty name is passed on as an empty string, not as the home folder with a slash.
        // "Bureau" becomes a full path that is never created, so the answer must fall back to
        // ~/Desktop, or to the home folder when that is missing too.
        const std::string named = *row.named ? t.str() + "/" + row.named : "";
        if (row.namedExists)
            fs::create_directory(named);
        const std::string expected = *row.expected ? t.str() + "/" + row.expected : t.str();
        EXPECT_EQ(reportStartFolder(t.str(), named), expected) << row.name;
    }
    // A file called Desktop is no folder to start in.
    TempFolder t;
    std::ofstream(t.path() / "Desktop") << "x";
    EXPECT_EQ(reportStartFolder(t.str(), ""), t.str());
}
