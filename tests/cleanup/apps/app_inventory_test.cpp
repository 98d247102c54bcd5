/*
 * Builds a small home directory of desktop entries, programs and data folders, runs an application
 * inventory scan over it, and checks which folders the result ties to an installed app, reports as
 * leftovers of a missing one, or lists as unclaimed. The fixture makes a fresh engine for each
 * scan, and the find helpers pick single records out of the result by path or id. Files, links,
 * times and environment variables must be in place before the scan starts, and get() waits for its
 * result. Many tests add a control folder that must be listed, so that an absent folder shows a
 * rule at work rather than a scan that found nothing.
 */
#include "cleanup/apps/app_inventory.h"
#include "platform/desktop_entry.h"
#include "tests/support/fixture_registry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// Gives the disk space of one file rather than its length. st_blocks counts units of 512 bytes
// whatever the block size of the file system, so with 4096-byte blocks a 50,000-byte file takes 13
// blocks, or 53,248 bytes. lstat measures a symbolic link itself, not its target.
std::int64_t allocatedBytes(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return static_cast<std::int64_t>(st.st_blocks) * 512;
}

// Compares whole path strings, so a folder above or below the path doesn't count as a match. The
// pointer refers into the list passed in and is valid only as long as that list is. With a
// temporary such as scan().leftovers it may only be compared with nullptr in the same expression.
const Leftover* findLeftover(const std::vector<Leftover>& list, const fs::path& path)
{
    for (const auto& l : list)
        if (l.path == path.string())
            return &l;
    return nullptr;
}

// Matches the id exactly, including case. The result points into inv.apps, so the inventory must
// stay in a local variable while the test reads the app.
const InstalledApp* findApp(const AppInventory::Inventory& inv, const std::string& bundleID)
{
    for (const auto& a : inv.apps)
        if (a.bundleID == bundleID)
            return &a;
    return nullptr;
}

// Looks at the items of one app only. A shared folder appears once under each app that claims it,
// so tests look it up separately for each owner.
const SupportItem* findItem(const InstalledApp& app, const fs::path& path)
{
    for (const auto& i : app.supportItems)
        if (i.path == path.string())
            return &i;
    return nullptr;
}

} // namespace

// Gives each test a temporary home and the means to scan it. The registry and the inventory are
// built on request, not in a set-up step, so a test can first change files and environment
// variables and then scan.
class AppInventoryTest : public TempHomeTest {
protected:
    platform::RegistryLocations registry() const { return corvalinth::testing::fixtureRegistry(home()); }

    // Makes an engine without starting it, for tests that need to set hooks such as runningApps or
    // afterMeasuringApp before the scan. With no resolver given, an id counts as installed when
    // the fixture's registry says so.
    std::unique_ptr<AppInventory> inventory(AppInventory::Resolver resolver = {})
    {
        // The default resolver captures this copy by value because it is called after the function
        // has returned, when a reference to the local would dangle.
        auto where = registry();
        if (!resolver)
            resolver = [where](const std::string& id) { return platform::isApplicationInstalled(id, where); };
        // The last two strings are how the engine knows its own program. Tests below rely on both:
        // a data folder named com.vestrami.orbit is no leftover, and one named Vestrami is not
        // unclaimed.
        return std::make_unique<AppInventory>(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit",
                                              "Vestrami", resolver);
    }

    // Each call uses a new engine, since one engine serves one scan. A test may therefore change
    // the home and call this again to see the new state.
    AppInventory::Inventory scan(AppInventory::Resolver resolver = {})
    {
        // The temporary engine lives until the end of the full expression, so it is still there
        // while get() waits. Splitting this line without keeping the engine in a variable would
        // destroy it before the result is read.
        return inventory(std::move(resolver))->scan({}).get();
    }

    // Entries written here are named after the desktop id: org.gone.App.desktop installs the app
    // org.gone.App.
    fs::path apps() const { return dataHome() / "applications"; }
};

TEST_F(AppInventoryTest, FlatpakFolderOfAGoneAppIsALeftoverUntilTheAppIsInstalled)
{
    auto gone = home() / ".var/app/org.gone.App";
    // One byte over 2,000,000 fills 489 blocks of 4096 bytes, 2,002,944 in all, well above the
    // limit of 1,000,000 tested at the end. The size check below is a lower bound because the
    // exact figure depends on the block size.
    writeFile(gone / "data/blob", 2000001);
    auto inv = scan();
    const Leftover* l = findLeftover(inv.leftovers, gone);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->bundleID, "org.gone.App");
    EXPECT_EQ(l->category, "Container");
    EXPECT_FALSE(l->isUnclaimed);
    EXPECT_GT(l->size, 2000000);

    // Only the desktop entry is added and the folder stays as it was, so its disappearance from
    // the leftovers comes from the id now being installed.
    writeText(apps() / "org.gone.App.desktop", desktopEntryText("Gone App", "true"));
    EXPECT_EQ(findLeftover(scan().leftovers, gone), nullptr);

    // Allocated sizes are whole blocks, so no folder measures exactly
    // 1,000,000 bytes; one that measures at most that is not a leftover.
    fs::remove(apps() / "org.gone.App.desktop");
    // The large blob has to go before the small one is measured. 243 blocks of 4096 bytes make
    // 995,328 bytes, just under the limit, and the assertion after it confirms that the file
    // system didn't round the file up past 1,000,000.
    fs::remove_all(gone);
    writeFile(gone / "data/blob", 243 * 4096);
    ASSERT_LE(allocatedBytes(gone / "data/blob"), 1000000);
    EXPECT_EQ(findLeftover(scan().leftovers, gone), nullptr);
}

TEST_F(AppInventoryTest, FlatpakContainerBelongsOnlyToTheExactId)
{
    // The entry alone names the Flatpak id through X-Flatpak; this directory provides the matching
    // deployment in the user's data folder. Both are set up before the scan that expects the
    // source flatpak.
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Editor/current/active/files");
    writeText(apps() / "org.acme.Editor.desktop", desktopEntryText("Editor", "true", "X-Flatpak=org.acme.Editor\n"));
    auto own = home() / ".var/app/org.acme.Editor";
    // This name is the installed id plus a dotted suffix. In the cache folder such a suffix still
    // belongs to the app, as org.acme.Notes.cache shows further down, but for a container it means
    // a different app.
    auto devel = home() / ".var/app/org.acme.Editor.Devel";
    writeFile(own / "config/settings", 10000);
    writeFile(devel / "data/blob", 2000001);

    auto inv = scan();
    const InstalledApp* editor = findApp(inv, "org.acme.Editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->source, "flatpak");
    EXPECT_TRUE(editor->isSystemApp);
    const SupportItem* item = findItem(*editor, own);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->category, "Container");
    EXPECT_EQ(item->tier, JunkTier::review);
    // The container must be absent here and present among the leftovers. Either check alone would
    // miss a fault: a folder could be attached to the wrong app, or be dropped from both lists.
    EXPECT_EQ(findItem(*editor, devel), nullptr);
    // The development build is another app, and it is gone.
    EXPECT_NE(findLeftover(inv.leftovers, devel), nullptr);
    EXPECT_EQ(findLeftover(inv.leftovers, own), nullptr);
}

TEST_F(AppInventoryTest, DesktopAndUserStoresAreNeverOffered)
{
    // The last name is the program's own, as passed to the engine by inventory(). The others are
    // stores of the desktop or of tools that hold user data.
    const char* names[] = {"Trash",        "flatpak", "keyrings", "containers",  "docker",
                           "applications", "icons",   "fonts",    "gnome-boxes", "Vestrami"};
    // These folders are the same size as the control, so size can't be the reason they are missing
    // from the result.
    for (const char* name : names)
        allocateFile(dataHome() / name / "blob", 60000000);
    allocateFile(dataHome() / "Oldthing/blob", 60000000); // the control: nothing claims it
    auto inv = scan();
    // An assertion, not an expectation, because the lines below read element 0, which must exist.
    // The count of one also proves that none of the ten names above was listed.
    ASSERT_EQ(inv.unclaimed.size(), 1u);
    EXPECT_EQ(inv.unclaimed[0].path, (dataHome() / "Oldthing").string());
    EXPECT_EQ(inv.unclaimed[0].bundleID, "Oldthing");
    EXPECT_EQ(inv.unclaimed[0].category, "Application Support");
    EXPECT_TRUE(inv.unclaimed[0].isUnclaimed);
    // Oldthing has no dotted application id, so it goes to the unclaimed list and must not show up
    // as a leftover too.
    EXPECT_TRUE(inv.leftovers.empty());
}

// Unclaimed folders leave out what the developer-cache finder already
// offers (a catalogue location and the folder holding one) and folders named
// like a program on the search path (ignoring case).
TEST_F(AppInventoryTest, UnclaimedFoldersLeaveOutCatalogueLocationsAndProgramsOnThePath)
{
    // The folder that could be offered is pnpm, which only holds the catalogue location further
    // down. nvim has the exact name of a program made below, and Tool matches the program tool
    // only when case is ignored.
    allocateFile(dataHome() / "pnpm/store/v3/blob", 60000000);
    allocateFile(dataHome() / "nvim/lazy/blob", 60000000);
    allocateFile(configHome() / "Tool/blob", 60000000);
    allocateFile(dataHome() / "Oldthing/blob", 60000000); // the control: nothing claims it
    const fs::path bin = home() / "bin";
    // The files need the execute permission as well as the name, which owner_all grants. Without
    // it they wouldn't count as programs on the search path.
    for (const char* program : {"nvim", "tool"}) {
        writeText(bin / program, "#!/bin/sh\n");
        fs::permissions(bin / program, fs::perms::owner_all);
    }
    const char* savedPath = std::getenv("PATH");
    // The value is copied because getenv returns a pointer into the environment, which the setenv
    // call below may make invalid. An unset PATH is taken as empty, since a string can't be built
    // from a null pointer.
    const std::string saved = savedPath ? savedPath : "";
    setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);
    // The changed PATH has to last for the whole scan. scan() returns only when the result is
    // ready, so it can be put back on the next line, before any check that might end the test
    // early.
    auto inv = scan();
    setenv("PATH", saved.c_str(), 1);

    ASSERT_EQ(inv.unclaimed.size(), 1u);
    EXPECT_EQ(inv.unclaimed[0].path, (dataHome() / "Oldthing").string());
}

TEST_F(AppInventoryTest, SupportDataLeftoversAndClaims)
{
    // This entry alone has an Icon key, which the check on inv.icons reads back under the app's
    // desktop id.
    writeText(apps() / "org.acme.Notes.desktop", desktopEntryText("Notes", "true", "Icon=org.acme.Notes\n"));
    writeText(apps() / "org.other.Notes.desktop", desktopEntryText("Notes", "true")); // same display name
    // Installed but not shown in menus: not listed, yet its data is no leftover.
    writeText(apps() / "org.acme.Helper.desktop", desktopEntryText("Helper", "true", "NoDisplay=true\n"));
    auto helperCache = cacheHome() / "org.acme.Helper";
    writeFile(helperCache / "blob", 2000000);
    // The folders and files from here to autostart cover the ways data is tied to Notes: the id
    // with a suffix, the id as a file name, the display name, and the id in the state and
    // autostart folders. wrongCase differs from the display name only in case and must stay
    // unmatched.
    auto cachePrefix = cacheHome() / "org.acme.Notes.cache";
    auto configFile = configHome() / "org.acme.Notes.conf";
    auto byName = dataHome() / "Notes";
    auto wrongCase = dataHome() / "notes";
    auto state = stateHome() / "org.acme.Notes";
    auto autostart = configHome() / "autostart/org.acme.Notes.desktop";
    writeFile(cachePrefix / "a", 30000);
    writeFile(configFile, 4000);
    writeFile(byName / "db", 20000);
    writeFile(wrongCase / "db", 1000);
    writeFile(state / "history", 1000);
    writeText(autostart, desktopEntryText("Notes", "true"));

    // Of this group only gone and goneConf are leftovers. The others are each excluded for a
    // different reason: a catalogue location, a desktop component, the program's own data, an id
    // the resolver knows, and a name of two parts only. They are as large as gone, so size doesn't
    // explain their absence.
    auto gone = cacheHome() / "org.acme.gone";
    auto goneConf = configHome() / "org.acme.gone.conf";
    auto catalogue = cacheHome() / "org.swift.swiftpm";
    auto component = cacheHome() / "org.freedesktop.Thing";
    auto ownData = dataHome() / "com.vestrami.orbit";
    auto elsewhere = cacheHome() / "org.elsewhere.App";
    auto twoParts = cacheHome() / "acme.gone";
    for (const auto& p : {gone, catalogue, component, ownData, elsewhere, twoParts})
        writeFile(p / "blob", 2000000);
    writeFile(goneConf, 2000000);

    auto where = registry();
    std::vector<AppScanProgress> phases;
    // Reports org.elsewhere.App as installed although it has no desktop entry here, and passes
    // other ids on to the registry. Its cache must then not be a leftover, which shows that the
    // resolver, not just the list of apps, decides.
    auto engine = inventory([where](const std::string& id) {
        return id == "org.elsewhere.App" || platform::isApplicationInstalled(id, where);
    });
    // Replaces the lookup of running processes, so that Notes counts as running without a process
    // being started. The checks on isRunning and the text "in use now" depend on it.
    engine->runningApps = [] { return std::vector<OwnerCheck::RunningApp>{{"org.acme.Notes", std::nullopt}}; };
    auto inv = engine
                   ->scan([&](const AppScanProgress& p) {
                       // Reports with a total of 0 announce a phase, and the others count progress
                       // within one. Only the phases are kept, since their order is what the end
                       // of the test compares.
                       if (p.total == 0)
                           phases.push_back(p);
                   })
                   .get();

    const InstalledApp* notes = findApp(inv, "org.acme.Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isRunning);
    EXPECT_EQ(notes->lastUsedText(), "in use now");
    EXPECT_EQ(notes->source, "user");
    EXPECT_FALSE(notes->isSystemApp);
    EXPECT_EQ(notes->version, "—");
    EXPECT_EQ(inv.icons.at(notes->desktopID), "org.acme.Notes");

    // claimants is the number of installed apps that claim the path. It is 2 for the Notes folder
    // because both entries have that display name, while the rows found by id belong to one app.
    struct Expect {
        fs::path path;
        const char* category;
        JunkTier tier;
        int claimants;
    } expected[] = {
        {cachePrefix, "Caches", JunkTier::safe, 1},
        {configFile, "Configuration", JunkTier::review, 1},
        {state, "State", JunkTier::review, 1},
        {autostart, "Launch Agent", JunkTier::caution, 1},
        {byName, "Application Support", JunkTier::review, 2}, // both apps are named Notes
    };
    for (const auto& e : expected) {
        const SupportItem* item = findItem(*notes, e.path);
        ASSERT_NE(item, nullptr) << e.path;
        EXPECT_EQ(item->category, e.category) << e.path;
        EXPECT_EQ(item->tier, e.tier) << e.path;
        EXPECT_EQ(item->claimants, e.claimants) << e.path;
    }
    EXPECT_EQ(findItem(*notes, wrongCase), nullptr);
    // The table has five rows, so this count rules out an extra item that the loop above wouldn't
    // notice.
    EXPECT_EQ(notes->supportItems.size(), 5u);
    // Largest first. The strict comparison lets items of equal size stand in either order, which
    // matters because small files often take the same number of blocks.
    EXPECT_TRUE(std::is_sorted(notes->supportItems.begin(), notes->supportItems.end(),
                               [](const SupportItem& a, const SupportItem& b) { return a.size > b.size; }));
    // The shared folder is listed but never removable with one app.
    for (const auto& item : notes->removableSupportItems())
        EXPECT_NE(item.path, byName.string());
    const InstalledApp* other = findApp(inv, "org.other.Notes");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(findItem(*other, byName), nullptr);
    EXPECT_EQ(findItem(*other, byName)->claimants, 2);

    const Leftover* l = findLeftover(inv.leftovers, gone);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->bundleID, "org.acme.gone");
    EXPECT_EQ(l->category, "Caches");
    EXPECT_EQ(l->ageText(), "touched today");
    const Leftover* lc = findLeftover(inv.leftovers, goneConf);
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->bundleID, "org.acme.gone"); // a file is judged without its extension
    EXPECT_EQ(lc->category, "Configuration");
    for (const auto& p : {catalogue, component, ownData, elsewhere, twoParts})
        EXPECT_EQ(findLeftover(inv.leftovers, p), nullptr) << p;
    EXPECT_EQ(findLeftover(inv.leftovers, helperCache), nullptr);
    EXPECT_EQ(findApp(inv, "org.acme.Helper"), nullptr);
    // Exactly gone and goneConf. They share one id but remain two rows, because leftovers are
    // listed by path and not merged by app.
    EXPECT_EQ(inv.leftovers.size(), 2u);

    std::vector<std::string> statuses;
    for (const auto& p : phases)
        statuses.push_back(p.status);
    // Only the last three phases are compared in order. The reading phases before them are checked
    // by the presence of one, so adding another folder to read doesn't break the test.
    std::vector<std::string> tail(statuses.end() - 3, statuses.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Loading icons", "Looking for leftovers",
                                              "Checking unclaimed support folders"}));
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Reading Caches"), statuses.end());
}

TEST_F(AppInventoryTest, PackageManagedAppIsASystemAppAndNeverRemovable)
{
    // ImageMagick's viewer: scripts/packages.txt installs it on every machine
    // the tests run on, so this never skips.
    ASSERT_TRUE(fs::exists("/usr/share/applications/display-im6.q16.desktop") && fs::exists("/var/lib/dpkg/info")
                && !platform::findProgram("display-im6.q16").empty())
        << "the imagemagick package of scripts/packages.txt is missing";
    // Makes the scan see the machine's real desktop entries beside those in the temporary home. It
    // must come before scan(), which builds the engine with its locations.
    setenv("XDG_DATA_DIRS", "/usr/share", 1);
    writeFile(home() / "Apps/Tool.AppImage", 50000);
    ::chmod((home() / "Apps/Tool.AppImage").c_str(), 0755);
    writeText(apps() / "tool.desktop", desktopEntryText("Tool", (home() / "Apps/Tool.AppImage").string()));

    auto inv = scan();
    // Despite its name, vim holds the entry of ImageMagick's viewer. Version and size come from
    // the installed package and differ between machines, so they are only checked for being known
    // and above zero.
    const InstalledApp* vim = findApp(inv, "display-im6.q16");
    ASSERT_NE(vim, nullptr);
    EXPECT_EQ(vim->source, "package");
    EXPECT_TRUE(vim->isSystemApp);
    EXPECT_FALSE(vim->canBeRemoved());
    EXPECT_NE(vim->version, "—");
    EXPECT_GT(vim->bundleSize, 0);
    EXPECT_EQ(vim->removalNote(), "System apps can't be removed this way — remove them with your software manager.");

    const InstalledApp* tool = findApp(inv, "tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->source, "appImage");
    EXPECT_FALSE(tool->isSystemApp);
    EXPECT_TRUE(tool->canBeRemoved());
    // The size is the space allocated on disk, not the 50,000 bytes written, so the expected value
    // is measured from the file itself.
    EXPECT_EQ(tool->bundleSize, allocatedBytes(home() / "Apps/Tool.AppImage"));
    EXPECT_TRUE(tool->bundleIdentity.has_value());
}

TEST_F(AppInventoryTest, CancellingWhileMeasuringKeepsTheAppsMeasuredSoFar)
{
    // The sizes are out of order on purpose. Apps 0 and 1 are measured first, and the later one is
    // larger, so the result app1, app0 shows that the list is sorted by size even after a cancel.
    const int sizes[] = {100000, 400000, 200000, 300000};
    for (int i = 0; i < 4; ++i) {
        auto bundle = home() / ("Apps/app" + std::to_string(i) + ".AppImage");
        writeFile(bundle, sizes[i]);
        ::chmod(bundle.c_str(), 0755);
        writeText(apps() / ("app" + std::to_string(i) + ".desktop"),
                  desktopEntryText("App " + std::to_string(i), bundle.string()));
    }
    // This folder and Oldthing would be listed by a complete scan, as the tests above show. The
    // empty lists below therefore prove that the later phases didn't run.
    writeFile(cacheHome() / "org.acme.gone/blob", 2000000);
    allocateFile(dataHome() / "Oldthing/blob", 60000000);

    auto engine = inventory();
    std::vector<std::string> measuredNames;
    engine->listApplications = [this] {
        // Listing order is the file system's; fix it so the test knows
        // which two are measured first.
        auto listing = platform::listApplications(registry());
        std::sort(listing.apps.begin(), listing.apps.end(),
                  [](const auto& a, const auto& b) { return a.desktopID < b.desktopID; });
        return listing;
    };
    // The hook uses a plain pointer because the unique_ptr can't be copied into it. It is valid
    // for both scans, as engine lives to the end of the test.
    AppInventory* raw = engine.get();
    // The index starts at 0, so the cancel comes after the second app is measured. That app is
    // kept, and the remaining two are never added.
    engine->afterMeasuringApp = [raw](int i) {
        if (i == 1)
            raw->cancel();
    };
    auto inv = engine->scan({}).get();
    ASSERT_EQ(inv.apps.size(), 2u);
    EXPECT_EQ(inv.apps[0].bundleID, "app1"); // largest first
    EXPECT_EQ(inv.apps[1].bundleID, "app0");
    EXPECT_TRUE(inv.leftovers.empty());
    EXPECT_TRUE(inv.unclaimed.empty());
    EXPECT_TRUE(inv.icons.empty());
    // One object, one scan.
    auto again = engine->scan({}).get();
    // A second call on the same engine returns an empty result instead of scanning again.
    // searchedEverywhere is false, so a caller can tell this from a complete scan that found no
    // apps.
    EXPECT_TRUE(again.apps.empty());
    EXPECT_FALSE(again.searchedEverywhere);
}

TEST_F(AppInventoryTest, LastUseComesFromDataFoldersRecentFilesAndAccessTimes)
{
    const std::int64_t now = std::time(nullptr);
    // Sets the access and the modification time together, and acts on a link itself rather than
    // its target. ASSERT_EQ leaves only the lambda on failure, which compiles because the lambda
    // returns void.
    auto setTimes = [](const fs::path& p, std::int64_t seconds) {
        struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    // An AppImage named in recently-used.xbel ten days ago, last read long before.
    auto bundle = home() / "Apps/Writer.AppImage";
    writeFile(bundle, 10000);
    ::chmod(bundle.c_str(), 0755);
    // Must follow the write, which would set the times to the present. An access time 400 days old
    // lets the test tell the two sources apart: a result of 10 days can only come from the recent
    // files list.
    setTimes(bundle, now - 400 * 86400);
    writeText(apps() / "writer.desktop", desktopEntryText("Writer", bundle.string()));
    char stamp[32];
    // The extra minute places the age just past the day boundary: 10 * 86400 + 60 is 864,060
    // seconds, which is ten whole days. Three days below works the same way.
    std::time_t tenDaysAgo = now - 10 * 86400 - 60;
    // gmtime gives UTC, as the Z in the format promises. Local time would move the stamp by the
    // zone's offset and could change the number of days. The text is 20 characters and fits the
    // buffer with its terminator.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&tenDaysAgo));
    // The bookmark's own address is unrelated to the app, so the match has to come from the
    // application element, which names the AppImage by file name without its folder.
    writeText(dataHome() / "recently-used.xbel",
              std::string("<?xml version=\"1.0\"?>\n<xbel><bookmark href=\"file:///x\"><info><metadata>"
                          "<bookmark:applications><bookmark:application name=\"Writer.AppImage\" "
                          "exec=\"&apos;Writer.AppImage %u&apos;\" modified=\"")
                  + stamp + "\" count=\"1\"/></bookmark:applications></metadata></info></bookmark></xbel>\n");
    // A Flatpak whose data folder changed three days ago.
    fs::create_directories(dataHome() / "flatpak/app/org.acme.Flat/current/active/files");
    writeText(apps() / "org.acme.Flat.desktop", desktopEntryText("Flat", "true", "X-Flatpak=org.acme.Flat\n"));
    auto container = home() / ".var/app/org.acme.Flat";
    fs::create_directories(container / "data");
    // Both folders get the old time, since one left with a fresh time would count as recent use.
    // This has to follow their creation, because making data also updates the time of its parent.
    setTimes(container / "data", now - 3 * 86400 - 60);
    setTimes(container, now - 3 * 86400 - 60);
    // Nothing records the use of an entry that starts a system program.
    writeText(apps() / "plain.desktop", desktopEntryText("Plain", "true"));

    auto inv = scan();
    ASSERT_NE(findApp(inv, "writer"), nullptr);
    EXPECT_EQ(findApp(inv, "writer")->lastUsedDays, 10);
    EXPECT_EQ(findApp(inv, "writer")->lastUsedText(), "used 10d ago");
    ASSERT_NE(findApp(inv, "org.acme.Flat"), nullptr);
    EXPECT_EQ(findApp(inv, "org.acme.Flat")->lastUsedDays, 3);
    ASSERT_NE(findApp(inv, "plain"), nullptr);
    EXPECT_FALSE(findApp(inv, "plain")->lastUsedDays.has_value());
    EXPECT_EQ(findApp(inv, "plain")->lastUsedText(), "no record of use");
}

TEST_F(AppInventoryTest, BrowserFoldersBelowVendorFoldersTakeTheCatalogueVerdictWhenTheyAreARow)
{
    writeText(apps() / "firefox.desktop", desktopEntryText("Firefox", "true"));
    writeText(apps() / "brave-browser.desktop", desktopEntryText("Brave", "true"));
    // These folders lie one level below a vendor folder whose name differs from the desktop id, so
    // a plain comparison of the id with the top-level names wouldn't find them.
    auto profile = home() / ".mozilla/firefox";
    auto firefoxCache = cacheHome() / "mozilla/firefox";
    auto braveConfig = configHome() / "BraveSoftware/Brave-Browser";
    auto braveCache = cacheHome() / "BraveSoftware/Brave-Browser";
    writeFile(profile / "abc.default/places.sqlite", 30000);
    writeFile(firefoxCache / "abc.default/cache2/entry", 20000);
    fs::create_directories(braveConfig); // empty: not listed
    writeFile(braveCache / "Default/Cache/data_0", 10000);

    auto inv = scan();
    const InstalledApp* firefox = findApp(inv, "firefox");
    ASSERT_NE(firefox, nullptr);
    const SupportItem* p = findItem(*firefox, profile);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->category, "Application Support");
    EXPECT_EQ(p->tier, JunkTier::review);
    const SupportItem* c = findItem(*firefox, firefoxCache);
    ASSERT_NE(c, nullptr);
    // The expected tier and sentence are read from the catalogue row rather than written out, so
    // the test checks that the two agree and survives a change to the row's wording.
    const JunkEntry* row = catalogueEntry("firefox-cache");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(c->tier, row->tier);
    EXPECT_EQ(c->consequence, row->consequence);

    const InstalledApp* brave = findApp(inv, "brave-browser");
    ASSERT_NE(brave, nullptr);
    EXPECT_EQ(findItem(*brave, braveConfig), nullptr);
    const SupportItem* bc = findItem(*brave, braveCache);
    ASSERT_NE(bc, nullptr); // inside the catalogue's BraveSoftware row, not equal to it
    EXPECT_EQ(bc->tier, JunkTier::safe);
    EXPECT_EQ(bc->consequence, "Rebuilt as the app runs.");
}

// Two installed browsers that read one profile folder: removing either must
// not offer the folder the other still uses.
TEST_F(AppInventoryTest, AFolderTwoInstalledBrowsersShareIsOfferedWithNeither)
{
    writeText(apps() / "firefox.desktop", desktopEntryText("Firefox", "true"));
    writeText(apps() / "firefox-esr.desktop", desktopEntryText("Firefox ESR", "true"));
    auto profile = home() / ".mozilla/firefox";
    writeFile(profile / "abc.default/places.sqlite", 30000);

    auto inv = scan();
    // Counts how many of the two apps show the folder. At least one must, because otherwise the
    // check that neither may remove it would pass simply because the folder was never found.
    int listed = 0;
    for (const char* id : {"firefox", "firefox-esr"}) {
        const InstalledApp* app = findApp(inv, id);
        ASSERT_NE(app, nullptr) << id;
        if (findItem(*app, profile))
            ++listed;
        for (const auto& item : app->removableSupportItems())
            EXPECT_NE(item.path, profile.string()) << id;
    }
    EXPECT_GE(listed, 1);
}

// A support folder that is a catalogue location takes the catalogue's tier
// and sentence rather than its category's, so a browser's or a player's
// cache is not offered as "Safe" nor ticked in advance.
TEST_F(AppInventoryTest, SupportFoldersThatAreCatalogueLocationsTakeTheCatalogueVerdict)
{
    // folder is a name in the cache directory, and row is the key of the catalogue entry that
    // covers it.
    struct Case {
        const char* desktopID;
        const char* name;
        const char* folder;
        const char* row;
    } cases[] = {
        {"spotify", "Spotify", "spotify", "spotify-cache"},
        {"google-chrome", "Google Chrome", "google-chrome", "chrome-cache"},
        {"microsoft-edge", "Microsoft Edge", "microsoft-edge", "edge-cache"},
    };
    for (const auto& c : cases) {
        writeText(apps() / (std::string(c.desktopID) + ".desktop"), desktopEntryText(c.name, "true"));
        writeFile(cacheHome() / c.folder / "Default/Cache/data_0", 30'000);
    }
    writeText(apps() / "org.acme.Notes.desktop", desktopEntryText("Notes", "true"));
    writeFile(cacheHome() / "org.acme.Notes/blob", 20'000); // the control: no row, so a safe cache

    auto inv = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktopID);
        const InstalledApp* app = findApp(inv, c.desktopID);
        ASSERT_NE(app, nullptr);
        const SupportItem* item = findItem(*app, cacheHome() / c.folder);
        ASSERT_NE(item, nullptr);
        const JunkEntry* row = catalogueEntry(c.row);
        ASSERT_NE(row, nullptr);
        // Guards the comparison below. If the row were safe as well, an item that kept the
        // ordinary verdict for caches would pass unnoticed.
        EXPECT_NE(row->tier, JunkTier::safe);
        EXPECT_EQ(item->category, "Caches");
        EXPECT_EQ(item->tier, row->tier);
        EXPECT_EQ(item->consequence, row->consequence);
        EXPECT_TRUE(app->preselectedSupportItems().empty());
    }
    const InstalledApp* notes = findApp(inv, "org.acme.Notes");
    ASSERT_NE(notes, nullptr);
    // Shows that the empty preselection above comes from the catalogue's tier. An ordinary cache
    // with no row is ticked in advance.
    ASSERT_EQ(notes->preselectedSupportItems().size(), 1u);
    EXPECT_EQ(notes->preselectedSupportItems()[0].tier, JunkTier::safe);
}

// Support folders named after the program ignoring ASCII case, or after the
// entry's window class, belong to the app; the display name must match
// exactly.
TEST_F(AppInventoryTest, SupportFoldersMatchTheProgramIgnoringCaseAndTheWindowClass)
{
    const fs::path bin = home() / "bin";
    // The program names differ from the display names, so each folder below can be traced to one
    // rule. Slack matches the program slack and not the name Slack Chat, and WriterPro matches
    // neither wr nor Writer but only the window class.
    for (const char* program : {"slack", "wr", "notesd"}) {
        writeText(bin / program, "#!/bin/sh\n");
        fs::permissions(bin / program, fs::perms::owner_all);
    }
    writeText(apps() / "com.slack.desktop", desktopEntryText("Slack Chat", (bin / "slack").string()));
    writeText(apps() / "org.acme.Writer.desktop",
              desktopEntryText("Writer", (bin / "wr").string() + " %U", "StartupWMClass=WriterPro\n"));
    writeText(apps() / "org.acme.Notes.desktop", desktopEntryText("Notes", (bin / "notesd").string()));
    struct Case {
        fs::path folder;
        const char* owner; // nullptr: nobody's
    } cases[] = {
        {configHome() / "Slack", "com.slack"},
        {cacheHome() / "SLACK", "com.slack"},
        {configHome() / "WriterPro", "org.acme.Writer"},
        {configHome() / "writerpro", nullptr}, // the window class matches exactly
        {dataHome() / "NotesD", "org.acme.Notes"},
        {dataHome() / "notes", nullptr}, // the display name matches exactly
    };
    for (const auto& c : cases)
        writeFile(c.folder / "blob", 20'000);

    auto inv = scan();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Each folder is tried against all three apps, so the test also fails when a folder is
        // given to a second app besides its owner. The rows without an owner must be found under
        // none.
        for (const char* id : {"com.slack", "org.acme.Writer", "org.acme.Notes"}) {
            const InstalledApp* app = findApp(inv, id);
            ASSERT_NE(app, nullptr) << id;
            const SupportItem* item = findItem(*app, c.folder);
            if (c.owner && std::string(c.owner) == id) {
                ASSERT_NE(item, nullptr) << id;
                EXPECT_EQ(item->claimants, 1);
            } else {
                EXPECT_EQ(item, nullptr) << id;
            }
        }
    }
}

// The inventory the model makes knows this program by the application id
// the release is configured with; an empty id means the built-in one.
TEST_F(AppInventoryTest, TheDefaultInventoryKnowsItselfByTheConfiguredId)
{
    writeText(apps() / "org.example.Custom.desktop", desktopEntryText("Custom Build", "true"));
    writeText(apps() / "com.vestrami.orbit.desktop", desktopEntryText("Corvalinth", "true"));
    struct Case {
        std::string configured;
        const char* self;
    } cases[] = {{"org.example.Custom", "org.example.Custom"}, {"", "com.vestrami.orbit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        auto inv = AppInventory::makeDefault(c.configured)->scan({}).get();
        // Both apps are installed in both rounds, and exactly one must be marked as the program
        // itself. This shows that a configured id replaces the built-in one instead of being added
        // to it.
        for (const char* id : {"org.example.Custom", "com.vestrami.orbit"}) {
            const InstalledApp* app = findApp(inv, id);
            ASSERT_NE(app, nullptr) << id;
            EXPECT_EQ(app->isSelf, std::string(id) == c.self) << id;
        }
    }
}

// What moving an item frees is what its rows, totals and receipts count, as
// on every other screen: bytes still linked from outside the item free
// nothing, bytes linked only from inside it count once. And an item the move
// would refuse (another user's file in it) is left out at find time, as a
// support item of another user's is never offered for the user.
TEST_F(AppInventoryTest, ItemsCountWhatMovingThemFreesAndNeverHoldAnotherUsersFile)
{
    writeText(apps() / "org.acme.Notes.desktop", desktopEntryText("Notes", "true"));
    const fs::path outside = home() / "Documents/kept";
    fs::create_directories(outside);
    struct Form {
        const char* what;
        fs::path folder;               // a leftover, an unclaimed folder or Notes' support folder
        std::int64_t bytes;            // its padding, allocated
        bool linkedOutside = false;    // the padding's second link lies outside the folder
        bool linkedInside = false;     // ... or beside it, inside
        bool anotherUsersFile = false; // a small file in it belongs to another user
    };
    const std::vector<Form> forms = {
        {"a leftover of its own", cacheHome() / "org.gone.Own", 2'000'000},
        {"a leftover whose file has a second link outside", cacheHome() / "org.gone.Linked", 3'000'000, true},
        {"a leftover whose file has both links inside", cacheHome() / "org.gone.Twice", 2'000'000, false, true},
        {"an unclaimed folder whose file has a second link outside", dataHome() / "Zzlinked", 60'000'000, true},
        {"an unclaimed folder of its own", dataHome() / "Zzown", 60'000'000},
        {"Notes' support folder whose file has a second link outside", configHome() / "org.acme.Notes", 400'000, true},
        {"Notes' support folder of its own", stateHome() / "org.acme.Notes", 300'000},
        {"a leftover holding another user's file", cacheHome() / "org.gone.Theirs", 2'000'000, false, false, true},
        {"an unclaimed folder holding another user's file", stateHome() / "Zztheirs", 60'000'000, false, false, true},
    };
    const bool root = ::geteuid() == 0;
    // Numbers the outside links padding0, padding1 and so on. They share one directory, and
    // creating a hard link fails if the name is already taken.
    int n = 0;
    for (const Form& f : forms) {
        allocateFile(f.folder / "padding", f.bytes);
        if (f.linkedOutside)
            fs::create_hard_link(f.folder / "padding", outside / ("padding" + std::to_string(n++)));
        if (f.linkedInside)
            fs::create_hard_link(f.folder / "padding", f.folder / "again");
        // Giving a file away needs root, so without it the file isn't made and the second loop
        // skips the form. The file lies in a subfolder, so the scan has to look below the top
        // level to notice its owner.
        if (f.anotherUsersFile && root) {
            writeFile(f.folder / "sub/theirs.txt", 100, 1);
            ASSERT_EQ(::lchown((f.folder / "sub/theirs.txt").c_str(), 65534, 65534), 0);
        }
    }
    const auto inv = scan();
    const InstalledApp* notes = findApp(inv, "org.acme.Notes");
    ASSERT_NE(notes, nullptr);
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        // The form doesn't say which list should hold its folder, so leftovers, unclaimed folders
        // and Notes' items are tried in turn.
        const Leftover* left = findLeftover(inv.leftovers, f.folder);
        if (!left)
            left = findLeftover(inv.unclaimed, f.folder);
        const SupportItem* item = findItem(*notes, f.folder);
        if (f.anotherUsersFile) {
            if (!root)
                continue; // only root can give a file to another user
            EXPECT_EQ(left, nullptr);
            continue;
        }
        // A file with both links inside the folder counts once: about 2,000,000 bytes, not
        // 4,000,000. One also linked from outside frees 0, yet its row must still exist, so the
        // size shown can't be what decides whether a folder is listed.
        const std::int64_t freed = f.linkedOutside ? 0 : allocatedBytes(f.folder / "padding");
        ASSERT_TRUE(left || item);
        EXPECT_EQ(left ? left->size : item->size, freed);
        // And the row says why: what stays linked from outside.
        EXPECT_EQ(left ? left->linkedOutside : item->linkedOutside,
                  f.linkedOutside ? allocatedBytes(f.folder / "padding") : 0);
    }
}
