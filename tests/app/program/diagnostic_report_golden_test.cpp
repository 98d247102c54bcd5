#include "platform/cpu_info.h"
#include "platform/os_release.h"
#include "tests/app/program/run_program.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::runProgram;
using corvalinth::testing::TempFolder;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;

namespace {
// The golden file holds these placeholders where a line names the machine
// or the build; the test puts in what this machine and build really give, so
// the comparison stays byte for byte on any machine.
const std::string kGolden = std::string(CORVALINTH_GOLDEN_FOLDER) + "/diagnostic_report_fixture_home.txt";

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

struct MachineLine {
    std::string label, placeholder, value;
};
std::vector<MachineLine> machineLines()
{
    return {{"App version:       ", "{version}", CORVALINTH_VERSION_TEXT},
            {"System:            ", "{system}", platform::osVersionString()},
            {"Processor:         ", "{processor}", platform::processorName()}};
}

// A home with something for every section: catalogue caches of each tier
// (a safe one is ticked for the user), a forgotten node_modules, a large
// unidentified folder offered only for review, an installed application
// with its data, a leftover of an application that is gone, a large folder
// no installed application's name matches, and a system application in the
// data folders. Every date lies 400 days back, so age texts do not move from
// day to day. The large folders are allocated, not written, so they cost no
// time.
void makeFixtureHome(const fs::path& root)
{
    const fs::path home = root / "home";
    writeFile(home / ".cache/pip/http/a/b/wheel-1", 3'000'000, 1);
    writeFile(home / ".cache/yarn/v6/npm-left-pad/index.js", 2'000'000, 2);
    writeText(home / "code/webapp/package.json", "{\"name\": \"webapp\"}\n");
    writeFile(home / "code/webapp/node_modules/left-pad/index.js", 11'000'000, 3);
    writeText(home / ".local/share/applications/org.example.Editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=/bin/true\n");
    writeFile(home / ".config/org.example.Editor/settings.db", 2'000'000, 4);
    writeFile(home / ".cache/org.example.Editor/thumbs.bin", 1'500'000, 5);
    writeFile(home / ".config/org.example.Gone/state.db", 1'200'000, 6);
    writeText(home / "Documents/notes.txt", "keep me\n");
    writeFile(home / ".cache/thumbnails/normal/0a1b2c.png", 1'000'000, 7);
    allocateFile(home / "old-disk-images/backup.img", 600'000'000);
    allocateFile(home / ".local/share/oldgame/saves.bin", 60'000'000);
    writeText(root / "system-share/applications/org.example.System.desktop",
              "[Desktop Entry]\nType=Application\nName=System Tool\nExec=/bin/true\n");

    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::vector<fs::path> all;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        all.push_back(entry.path());
    // Deepest first, so setting a folder's date comes after its contents.
    std::sort(all.begin(), all.end(), [](const fs::path& a, const fs::path& b) { return a.string() > b.string(); });
    for (const auto& path : all)
        fs::last_write_time(path, old);
}

// No DISPLAY and no WAYLAND_DISPLAY: the report needs no display.
std::vector<std::string> fixtureEnvironment(const fs::path& root)
{
    return {"HOME=" + (root / "home").string(), "PATH=/usr/bin:/bin", "LANG=en_GB.UTF-8",
            "XDG_DATA_DIRS=" + (root / "system-share").string()};
}

// Everything about the tree that a change would show: names, kinds, sizes,
// modes and modification times.
std::string treeState(const fs::path& root)
{
    std::ostringstream state;
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        std::ostringstream line;
        line << entry.path().string() << ' ' << info.st_mode << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.'
             << info.st_mtim.tv_nsec;
        lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    for (const auto& l : lines)
        state << l << '\n';
    return state.str();
}
} // namespace

TEST(DiagnosticReportGolden, FixtureHomeGivesTheGoldenTextAndChangesNothing)
{
    TempFolder root;
    makeFixtureHome(root.path());
    const std::string before = treeState(root.path());

    auto first = runProgram(CORVALINTH_PROGRAM, {"--diagnostic-report"}, fixtureEnvironment(root.path()));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");

    if (std::getenv("CORVALINTH_UPDATE_GOLDEN")) {
        // Regenerates the golden file after a finder has been wired in.
        std::string golden = first.out;
        for (const auto& m : machineLines())
            replaceAll(golden, "\n" + m.label + m.value + "\n", "\n" + m.label + m.placeholder + "\n");
        std::ofstream(kGolden, std::ios::binary) << golden;
        GTEST_SKIP() << "wrote " << kGolden;
    }

    std::string expected = readWhole(kGolden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << kGolden;
    for (const auto& m : machineLines())
        replaceAll(expected, "\n" + m.label + m.placeholder + "\n", "\n" + m.label + m.value + "\n");
    EXPECT_EQ(first.out, expected);

    auto second = runProgram(CORVALINTH_PROGRAM, {"--diagnostic-report"}, fixtureEnvironment(root.path()));
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, first.out);

    EXPECT_EQ(treeState(root.path()), before);
}
