/*
 * Pins down the table of known cache locations: its order and tier split, the owner lists, the
 * wording, and where each row resolves once the XDG variables are taken into account. Path checks
 * take a temporary home folder from the fixture, set or clear those variables first, then ask each
 * row for its `location` and `root`. The last test covers the matching of a row's owners against
 * running programs, first by id, then over lists, then with process records that also carry a
 * program name. Rows are looked up by id throughout, so the ids have to be unique.
 */
#include "cleanup/junk/junk_catalogue.h"
#include "cleanup/junk/junk_owner_aliases.h"
#include "tests/support/test_home.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

using namespace corvalinth;
using corvalinth::testing::TempHomeTest;

namespace {
// The lambda takes `unsigned char` because `std::tolower` is undefined for negative values, which
// bytes above 127 become where plain `char` is signed.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The added slash keeps the match to whole path components: "/h/.cache/pip" is inside "/h/.cache",
// while "/h/.cache2" is not. `rfind` starting at position 0 can match only at the start, so this
// is a prefix test.
bool insideOrEqual(const std::string& a, const std::string& b)
{
    return a == b || a.rfind(b + "/", 0) == 0;
}
} // namespace

TEST(JunkCatalogue, HasTheRowsInOrderWithTheTierSplit)
{
    const auto& rows = JunkEntry::catalogue();
    // Stops the test on a wrong count, because `front()` and `back()` below need a table that is
    // not empty.
    ASSERT_EQ(rows.size(), 54u);
    EXPECT_EQ(rows.front().id, "xcode-derived");
    EXPECT_EQ(rows.back().id, "deno-cache");
    std::set<std::string> ids;
    int counts[3] = {};
    for (const auto& row : rows) {
        EXPECT_TRUE(ids.insert(row.id).second) << "repeated id " << row.id;
        // The raw tier value is the array index, so the tiers have to stay within 0 to 2; a fourth
        // one would need a larger array.
        ++counts[static_cast<int>(row.tier)];
        EXPECT_FALSE(row.relativePath.empty());
        EXPECT_NE(row.relativePath.front(), '/');
        EXPECT_FALSE(row.consequence.empty()) << row.id;
    }
    // The three counts add up to the 54 rows, so moving a row to another tier changes two of them.
    EXPECT_EQ(counts[0], 12);
    EXPECT_EQ(counts[1], 33);
    EXPECT_EQ(counts[2], 9);
    // The same object on every call (built once).
    EXPECT_EQ(&JunkEntry::catalogue(), &rows);
}

TEST(JunkCatalogue, OwnerListsKeepTheirLengthAndOrder)
{
    // A null `first` marks rows without owners, for which `front()` must not be called. Elsewhere
    // the first owner is checked as well as the count, so reordering a list fails too.
    struct Case {
        const char* id;
        std::size_t owners;
        const char* first;
    } cases[] = {
        {"npm-cache", 0, nullptr},
        {"homebrew-downloads", 0, nullptr},
        {"ios-backups", 0, nullptr},
        {"coresimulator-caches", 2, "com.apple.dt.Xcode"},
        {"coresimulator-devices", 2, "com.apple.dt.Xcode"},
        {"adobe-media-cache", 3, "com.adobe.PremierePro"},
        {"adobe-media-cache-db", 3, "com.adobe.PremierePro"},
        {"adobe-camera-raw-cache", 3, "com.adobe.Photoshop"},
        {"jetbrains-caches", 12, "com.jetbrains.intellij"},
    };
    for (const auto& c : cases) {
        const JunkEntry* row = catalogueEntry(c.id);
        // Ends the test here, since the next lines dereference the row.
        ASSERT_NE(row, nullptr) << c.id;
        ASSERT_EQ(row->owners.size(), c.owners) << c.id;
        if (c.first) {
            EXPECT_EQ(row->owners.front(), c.first) << c.id;
        }
    }
    EXPECT_EQ(catalogueEntry("jetbrains-caches")->owners.back(), "com.jetbrains.fleet");
    EXPECT_EQ(catalogueEntry("no-such-row"), nullptr);
}

TEST(JunkCatalogue, TierRawValues)
{
    // Values on either side of the range, 3 and -1, give an empty optional rather than a tier that
    // does not exist. The order safe, caution, review is also relied on by comparisons.
    EXPECT_EQ(junkTierFromRaw(0), JunkTier::safe);
    EXPECT_EQ(junkTierFromRaw(1), JunkTier::caution);
    EXPECT_EQ(junkTierFromRaw(2), JunkTier::review);
    EXPECT_FALSE(junkTierFromRaw(3).has_value());
    EXPECT_FALSE(junkTierFromRaw(-1).has_value());
    EXPECT_LT(JunkTier::safe, JunkTier::caution);
    EXPECT_LT(JunkTier::caution, JunkTier::review);
    EXPECT_STREQ(junkTierName(JunkTier::caution), "caution");
    EXPECT_STREQ(junkEvidenceName(JunkEvidence::conventional), "conventional");
}

TEST(JunkCatalogue, ConsequencesNameThisComputersFacilities)
{
    for (const auto& row : JunkEntry::catalogue()) {
        EXPECT_EQ(row.consequence.find("Finder"), std::string::npos) << row.id;
        EXPECT_EQ(row.consequence.find("this Mac"), std::string::npos) << row.id;
        EXPECT_EQ(row.consequence.find("macOS"), std::string::npos) << row.id;
    }
    // Whole sentences are compared here, so wording that avoids the three names but loses or
    // garbles other words still fails.
    EXPECT_EQ(catalogueEntry("quicklook-thumbnails")->consequence, "Your file manager redraws previews as you browse.");
    EXPECT_EQ(catalogueEntry("mail-downloads")->consequence,
              "Attachments you opened. Still on the mail server if the message is, but gone from this computer.");
    // Texts without such names are exactly as written.
    EXPECT_EQ(catalogueEntry("go-modcache")->consequence,
              "Modules re-download on next build. 'go clean -modcache' does the same thing.");
}

class JunkCatalogueLocations : public TempHomeTest {};

TEST_F(JunkCatalogueLocations, DefaultLocationsAreLinuxPathsAndNoneLiesInsideAnother)
{
    // The defaults: no XDG variable set (the fixture sets them; it restores them).
    for (const char* variable : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        unsetenv(variable);
    const std::string h = home().string();
    const auto locations = catalogueLocations(h);
    ASSERT_EQ(locations.size(), 54u);
    // Compares each ordered pair, because "inside" works in one direction only. Lower-casing makes
    // paths that differ only in case count as the same place. If one location lay in another, the
    // same files would belong to two rows.
    for (std::size_t i = 0; i < locations.size(); ++i) {
        EXPECT_EQ(locations[i], h + "/" + JunkEntry::catalogue()[i].relativePath);
        EXPECT_EQ(JunkEntry::catalogue()[i].root(h), h);
        for (std::size_t j = 0; j < locations.size(); ++j) {
            if (i == j)
                continue;
            EXPECT_FALSE(insideOrEqual(lower(locations[i]), lower(locations[j])))
                << locations[i] << " lies in " << locations[j];
        }
    }
    struct Case {
        const char* id;
        const char* path;
    } cases[] = {
        {"pip-cache", ".cache/pip"},
        {"yarn-cache", ".cache/yarn"},
        {"pnpm-store", ".local/share/pnpm/store"},
        {"chrome-cache", ".cache/google-chrome"},
        {"vscode-cacheddata", ".config/Code/CachedData"},
        {"jetbrains-caches", ".cache/JetBrains"},
        {"quicklook-thumbnails", ".cache/thumbnails"},
        {"steam-shadercache", ".local/share/Steam/steamapps/shadercache"},
        {"bun-cache", ".bun/install/cache"},
        {"gradle-caches", ".gradle/caches"},
        {"xcode-derived", "Library/Developer/Xcode/DerivedData"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogueEntry(c.id)->location(h), h + "/" + c.path) << c.id;
    // The Adobe rows are siblings, not one inside the other.
    EXPECT_NE(catalogueEntry("adobe-media-cache")->location(h), catalogueEntry("adobe-media-cache-db")->location(h));
}

TEST_F(JunkCatalogueLocations, RowsFollowMovedXdgFolders)
{
    const std::string h = home().string();
    const std::string cache = h + "/elsewhere/cache";
    // Only the text of this path matters, as nothing is created there. It has to lie outside the
    // home folder to reach the case where `root` is no longer the home folder.
    const std::string config = "/srv/cfg-" + std::to_string(::getpid());
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // The trailing slash must not survive into the result: with "/srv/cfg-42/" the row gives
    // "/srv/cfg-42/Code/CachedData", without a double slash.
    setenv("XDG_CONFIG_HOME", (config + "/").c_str(), 1);
    EXPECT_EQ(catalogueEntry("pip-cache")->location(h), cache + "/pip");
    EXPECT_EQ(catalogueEntry("firefox-cache")->location(h), cache + "/mozilla/firefox");
    // Bun keeps its whole ".bun/install/cache" tail below the moved cache folder, unlike pip,
    // whose default ".cache" part is replaced by it.
    EXPECT_EQ(catalogueEntry("bun-cache")->location(h), cache + "/.bun/install/cache");
    // Puppeteer ignores the variable; fixed rows stay under the home folder.
    EXPECT_EQ(catalogueEntry("puppeteer")->location(h), h + "/.cache/puppeteer");
    EXPECT_EQ(catalogueEntry("npm-cache")->location(h), h + "/.npm/_cacache");
    EXPECT_EQ(catalogueEntry("pnpm-store")->location(h), h + "/.local/share/pnpm/store");
    EXPECT_EQ(catalogueEntry("vscode-cacheddata")->location(h), config + "/Code/CachedData");
    // A location outside the home folder is judged from its base folder.
    EXPECT_EQ(catalogueEntry("vscode-cacheddata")->root(h), config);
    // The moved cache folder is still below the home folder, so the home folder stays the root
    // even though the path has changed.
    EXPECT_EQ(catalogueEntry("pip-cache")->root(h), h);

    // Set to its default value, the variable moves nothing but Bun, which
    // writes under the home folder only while the variable is unset.
    setenv("XDG_CACHE_HOME", (h + "/.cache").c_str(), 1);
    EXPECT_EQ(catalogueEntry("pip-cache")->location(h), h + "/.cache/pip");
    EXPECT_EQ(catalogueEntry("bun-cache")->location(h), h + "/.cache/.bun/install/cache");
    EXPECT_EQ(catalogueEntry("bun-cache")->root(h), h);
    // The catalogue object is built once, yet the answer changes with this call, so `location` has
    // to read the environment each time it is asked.
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(catalogueEntry("bun-cache")->location(h), h + "/.bun/install/cache");
}

TEST(JunkOwnerAliases, RunningOwnersAreRecognisedByTheirLinuxIdentities)
{
    // The rows that must not match mark the limits: "codex" and "chromium" only resemble "code"
    // and "chrome", and an empty running id matches nothing. "com.google.Chrome.Helper" does
    // match, as a dotted extension of the owner, and the Steam ids match although they differ in
    // case.
    struct Case {
        const char* owner;
        const char* running;
        bool match;
    } cases[] = {
        {"com.microsoft.VSCode", "com.microsoft.VSCode", true},
        {"com.microsoft.VSCode", "code", true},
        {"com.microsoft.VSCode", "com.visualstudio.code", true},
        {"com.microsoft.VSCode", "codex", false},
        {"com.google.Chrome", "com.google.Chrome.Helper", true},
        {"com.google.Chrome", "chrome", true},
        {"com.google.Chrome", "chromium", false},
        {"org.mozilla.firefox", "firefox-esr", true},
        {"com.jetbrains.goland", "jetbrains-goland", true},
        {"com.valvesoftware.steam", "com.valvesoftware.Steam", true},
        {"com.apple.dt.Xcode", "code", false},
        {"com.spotify.client", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ownerMatchesRunningID(c.owner, c.running), c.match) << c.owner << " / " << c.running;
    // The first app has no id and has to be passed over without ending the search. Slack is last
    // in both lists and matches through its other id, so the search must go through all owners and
    // all apps.
    const std::vector<OwnerCheck::RunningApp> running = {{std::nullopt, "/usr/bin/x"},
                                                         {"org.gnome.Terminal", std::nullopt},
                                                         {"com.slack.Slack", "/var/lib/flatpak/app/com.slack.Slack"}};
    EXPECT_TRUE(anyOwnerRunning({"com.hnc.Discord", "com.tinyspeck.slackmacgap"}, running));
    EXPECT_FALSE(anyOwnerRunning({"com.hnc.Discord"}, running));
    // No owners means no match, whatever is running; this is the case for rows such as
    // "npm-cache".
    EXPECT_FALSE(anyOwnerRunning({}, running));

    // A cache's owner is known by the id it runs under and by the name its
    // program runs as, also when the session launched it from another
    // entry's scope (a browser started in a terminal).
    using Proof = OwnerCheck::RunningApp::Proof;
    struct Process {
        const char* what;
        OwnerCheck::RunningApp app;
        const char* owner;
        bool runs;
    } processes[] = {
        {"its program's name",
         {std::nullopt, "/opt/Discord/Discord", Proof::launched, "Discord"},
         "com.hnc.Discord",
         true},
        {"its Flatpak id",
         {"com.slack.Slack", std::nullopt, Proof::flatpak, "slack"},
         "com.tinyspeck.slackmacgap",
         true},
        {"started from a terminal",
         {"org.gnome.Terminal", "/opt/google/chrome/chrome", Proof::launched, "chrome"},
         "com.google.Chrome",
         true},
        {"the terminal itself",
         {"org.gnome.Terminal", "/usr/bin/bash", Proof::launched, "bash"},
         "com.google.Chrome",
         false},
        {"a name of none of its programs",
         {std::nullopt, "/usr/bin/chromium", Proof::launched, "chromium"},
         "com.google.Chrome",
         false},
    };
    // Two records share the terminal's id and differ in program name: "chrome" counts as Chrome
    // running, "bash" does not. The name alone decides there, as the terminal's id belongs to
    // neither.
    for (const auto& p : processes)
        EXPECT_EQ(ownerRuns(p.owner, p.app), p.runs) << p.what;
    // The owner's own id comes first, and an owner without other identities yields just that one
    // id.
    auto ids = ownerIdentities("com.jetbrains.intellij.ce");
    EXPECT_EQ(ids.front(), "com.jetbrains.intellij.ce");
    EXPECT_EQ(ownerIdentities("com.apple.mail"), std::vector<std::string>{"com.apple.mail"});
}
