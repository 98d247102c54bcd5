// A home folder reached through a link (/home/u -> /data/u): what the
// finders report below it, with the home as the folder it was measured
// under, moves like anywhere else. Links below the home are still refused.
#include "cleanup/junk/dev_junk_scanner.h"
#include "storage/trash/owner_check.h"
#include "storage/trash/trash.h"
#include "tests/model/removal/removal_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;
namespace fs = std::filesystem;

namespace {

class LinkedHomeTest : public RemovalTest {
protected:
    void SetUp() override
    {
        RemovalTest::SetUp();
        fs::create_directories(realHome());
        fs::create_directory_symlink(realHome(), linkedHome());
        // As a session started with HOME=/home/u sets it up (the fixture
        // puts the variables back afterwards).
        pointEnvironmentAt(linkedHome());
    }
    fs::path realHome() const { return home() / "data" / "u"; }
    fs::path linkedHome() const { return home() / "u"; }

    Leftover measuredFolder(const fs::path& folder, const std::string& id)
    {
        writeFile(folder / "data", 8000, 6);
        Leftover l;
        l.path = folder.string();
        l.bundleID = id;
        l.category = "Unclaimed";
        auto m = Trash::measureItem(l.path, false, {}, {});
        l.size = m.bytes;
        l.identity = m.identity;
        return l;
    }
};

TEST_F(LinkedHomeTest, ACacheALeftoverAndSupportDataMove)
{
    // A catalogue cache, found by the real finder on the linked home.
    writeFile(linkedHome() / ".cache" / "pip" / "http" / "wheel.bin", 300'000, 2);
    DevJunkScanner finder(linkedHome().string());
    const auto results = finder.run(false, {});
    auto pip = std::find_if(results.findings.begin(), results.findings.end(),
                            [](const JunkFinding& f) { return f.id == "pip-cache"; });
    ASSERT_NE(pip, results.findings.end());
    ASSERT_TRUE(pip->removable) << pip->notRemovableReason;
    const std::string pipPath = pip->path;
    model->junk().setResults(results);
    model->junk().setSelected({"pip-cache"});
    model->trashSelectedJunk();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(model->removals().lastOutcome());
    EXPECT_EQ(model->removals().lastOutcome()->moved, (std::vector<std::string>{pipPath}))
        << (model->removals().lastOutcome()->failed.empty() ? "" : model->removals().lastOutcome()->failed[0].reason);

    // A folder no app claims, straight in the home.
    std::vector<Leftover> unclaimed = {measuredFolder(linkedHome() / "OldStuff", "OldStuff")};
    model->apps().setUnclaimed(unclaimed);
    model->apps().setSelectedUnclaimed({unclaimed[0].path});
    model->trashSelectedUnclaimed();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->moved, (std::vector<std::string>{unclaimed[0].path}))
        << (model->removals().lastOutcome()->failed.empty() ? "" : model->removals().lastOutcome()->failed[0].reason);

    // Support data an app keeps in a dot folder of the home.
    InstalledApp app;
    app.name = "Tool";
    app.desktopID = "tool-linked-home.desktop";
    app.bundleID = "tool-linked-home";
    app.bundlePath = (linkedHome() / "bin" / "tool-linked-home").string();
    SupportItem item;
    item.path = (linkedHome() / ".tool-linked-home").string();
    writeFile(item.path + "/state.db", 4000, 1);
    item.identity = FileIdentity::of(item.path);
    item.size = 4096;
    item.tier = JunkTier::safe;
    app.supportItems.push_back(item);
    model->apps().setInstalled({app});
    model->apps().toggleSupportItem(item.path);
    model->clearSupportData(app);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(model->removals().lastOutcome()->moved, (std::vector<std::string>{item.path}))
        << (model->removals().lastOutcome()->failed.empty() ? "" : model->removals().lastOutcome()->failed[0].reason);

    const auto listed = trashList();
    for (const char* gone : {".cache/pip", "OldStuff", ".tool-linked-home"}) {
        EXPECT_FALSE(fs::exists(realHome() / gone)) << gone;
        EXPECT_TRUE(listed.count((linkedHome() / gone).string())) << gone; // where the user chose it
    }
}

TEST_F(LinkedHomeTest, ALinkBelowTheHomeIsStillALinkOnTheRoute)
{
    writeFile(realHome() / "elsewhere" / "cache" / "blob", 5000, 1);
    fs::create_directory_symlink(realHome() / "elsewhere", linkedHome() / "bent");
    const fs::path throughLink = linkedHome() / "bent" / "cache";
    auto m = Trash::measureItem(throughLink.string(), false, {}, {});
    auto outcome = Trash::move({{throughLink.string(), linkedHome().string(), m.identity, m.bytes}});
    EXPECT_TRUE(outcome.moved.empty());
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].reason, OwnerCheck::kLinkOnRoute);
    EXPECT_TRUE(fs::exists(realHome() / "elsewhere" / "cache" / "blob"));
}

} // namespace
