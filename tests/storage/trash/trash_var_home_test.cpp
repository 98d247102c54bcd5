// A home whose real place is in a system tree (/var/home/u, linked or bound
// to /home/u on image-based desktops): the user's files in it still move.
#include "storage/trash/trash.h"
#include "tests/support/bind_mount.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using corvalinth::Trash;
using namespace corvalinth::testing;

namespace {

class TrashVarHomeTest : public TempHomeTest {
protected:
    // Points HOME and the data folder at `spelled` (the path the user's
    // session names the home by) and moves `item` both ways: measured under
    // its folder, and as a bare path. Answers the reasons it stayed.
    std::vector<std::string> moveBothWays(const fs::path& spelled, const fs::path& realHome, const fs::path& item)
    {
        setenv("HOME", spelled.c_str(), 1);
        setenv("XDG_DATA_HOME", (spelled / ".local/share").c_str(), 1);
        std::vector<std::string> reasons;
        for (bool measured : {true, false}) {
            writeText(item, "the user's own");
            Trash::Outcome outcome;
            if (measured) {
                auto m = Trash::measureItem(item.string(), false, {}, {});
                outcome = Trash::move({{item.string(), item.parent_path().string(), m.identity, m.bytes}});
            } else {
                outcome = Trash::move({item.string()}, {});
            }
            if (!outcome.failed.empty())
                reasons.push_back(outcome.failed[0].reason);
            else if (fs::exists(item))
                reasons.push_back("still there");
            else if (readAll(realHome / ".local/share/Trash/files" / item.filename()) != "the user's own")
                reasons.push_back("not in the home trash");
            fs::remove_all(realHome / ".local/share/Trash");
        }
        return reasons;
    }
};

TEST_F(TrashVarHomeTest, AFileInAHomeLinkedFromVarMoves)
{
    TempFolder real("/var/tmp");
    ASSERT_FALSE(real.path().empty());
    const fs::path link = home() / "home-u"; // plays /home/u -> /var/home/u
    fs::create_directory_symlink(real.path(), link);
    fs::create_directories(real.path() / "Documents");
    SavedEnvironment saved{"HOME", "XDG_DATA_HOME"};

    struct Case {
        const char* what;
        fs::path spelled; // HOME
        fs::path item;
    } cases[] = {
        {"home and item through the link", link, link / "Documents" / "report.pdf"},
        {"home through the link, item by its real path", link, real.path() / "Documents" / "report.pdf"},
        {"home by its real path, item through the link", real.path(), link / "Documents" / "report.pdf"},
        {"home and item by the real path", real.path(), real.path() / "Documents" / "report.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveBothWays(c.spelled, real.path(), c.item), std::vector<std::string>{}) << c.what;
    // Beside the home, the tree stays the system's.
    writeText(real.path().parent_path() / (real.path().filename().string() + "-other") / "x", "not the user's");
    EXPECT_EQ(Trash::refusal((real.path().parent_path() / (real.path().filename().string() + "-other") / "x").string()),
              "/var belongs to the operating system");
    fs::remove_all(real.path().parent_path() / (real.path().filename().string() + "-other"));
}

TEST_F(TrashVarHomeTest, AFileInAHomeBoundFromVarMoves)
{
    TempFolder real("/var/tmp");
    ASSERT_FALSE(real.path().empty());
    const fs::path bound = home() / "home-u"; // plays /home/u bound from /var/home/u
    fs::create_directories(bound);
    fs::create_directories(real.path() / "Documents");
    BindMount mount(real.path(), bound);
    if (!mount.mounted())
        GTEST_SKIP() << "cannot bind-mount here (needs root)";
    SavedEnvironment saved{"HOME", "XDG_DATA_HOME"};

    EXPECT_EQ(moveBothWays(bound, real.path(), bound / "Documents" / "report.pdf"), std::vector<std::string>{});
    EXPECT_EQ(moveBothWays(bound, real.path(), bound / "top-level.txt"), std::vector<std::string>{});
}

} // namespace
