/*
 * Checks the text of the diagnostic report, from single columns up to the finished document. The
 * column and layout tests fill the report's structs by hand and compare the lines character by
 * character, so a changed space or dash fails them. The append functions add to one vector, so the
 * order of the calls is the order of the sections, and joined() makes the final text. The tests on
 * DiagnosticReportText use a fixture home, environment variables and a background thread instead
 * of hand-made data.
 */
#include "cleanup/report/diagnostic_report.h"
#include "platform/xdg_paths.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/saved_environment.h"
#include "tests/support/test_home.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace corvalinth;
using R = DiagnosticReport;

namespace {
const std::string kHome = "/home/ana";

// The lines of one part of the report, without the header.
std::vector<std::string> junkLines(const R::DeveloperJunk& junk)
{
    // Starts from an empty vector, so the result is exactly what the call adds. The junk part
    // begins with its heading, while the apps part brings a leading blank line of its own.
    std::vector<std::string> lines;
    R::appendDeveloperJunk(lines, junk, kHome);
    return lines;
}
std::vector<std::string> appLines(const R::Apps& apps)
{
    std::vector<std::string> lines;
    R::appendApps(lines, apps, kHome);
    return lines;
}
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
} // namespace

TEST(DiagnosticReportColumns, SizeFieldIsNineCharactersOfAFileStyleSize)
{
    struct Case {
        std::int64_t bytes;
        const char* field;
    };
    // Units step by 1,000 and the text is padded to nine characters. KB has no decimals, MB one,
    // GB and larger two, with trailing zeros dropped: 1,550,000 gives 1.6 MB, 1,234,567,890 gives
    // 1.23 GB and 2,000,000,000 just 2 GB.
    const Case cases[] = {
        {0, "Zero KB  "},
        {1, "1 byte   "},
        {999, "999 bytes"},
        {1'000, "1 KB     "},
        {1'499, "1 KB     "},
        {999'499, "999 KB   "},
        {999'999, "1 MB     "}, // rounds up into the next unit
        {1'550'000, "1.6 MB   "},
        {50'000'000, "50 MB    "},
        {500'000'000, "500 MB   "},
        {2'000'000'000, "2 GB     "},
        {1'234'567'890, "1.23 GB  "},
        {999'990'000'000, "999.99 GB"},
        {123'456'789'012'345, "123.46 TB"},
        {-123'456'789'012'345, "-123.46 T"}, // cut to nine
        {INT64_MAX, "9.22 EB  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::sizeField(c.bytes), c.field) << c.bytes;
    // Labels are padded to eight characters so that the size column after them lines up. A tier
    // outside 0 to 2, here 7, gets the label of tier 2.
    EXPECT_EQ(R::tierLabel(0), "Safe    ");
    EXPECT_EQ(R::tierLabel(1), "Rebuilds");
    EXPECT_EQ(R::tierLabel(2), "Review  ");
    EXPECT_EQ(R::tierLabel(7), "Review  ");
}

TEST(DiagnosticReportColumns, HomeRelativePaths)
{
    EXPECT_EQ(R::homeRelative("/home/ana", kHome), "~");
    EXPECT_EQ(R::homeRelative("/home/ana/.cache/pip", kHome), "~/.cache/pip");
    EXPECT_EQ(R::homeRelative("/opt/Editor/editor", kHome), "/opt/Editor/editor");
    // The name anabel begins with ana, so a bare prefix test would turn this path into
    // ~bel/.cache. The match has to end at a slash or at the end of the path.
    EXPECT_EQ(R::homeRelative("/home/anabel/.cache", kHome), "/home/anabel/.cache");
    EXPECT_EQ(R::homeRelative("/home", kHome), "/home");
}

TEST(DiagnosticReportLayout, EmptyResultsGiveTheWholeTextExactly)
{
    R::Header header{"0.1.0", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0", "AMD EPYC (x86_64)", "en-GB", "GB"};
    // The same vector goes through all four steps in the order of the finished report. Empty
    // structs still print their headings, so a section with no results can be told from one that
    // was skipped.
    std::vector<std::string> lines = R::headerLines(header);
    R::appendDeveloperJunk(lines, {}, kHome);
    R::appendApps(lines, {}, kHome);
    R::appendClosing(lines);
    EXPECT_EQ(R::joined(lines),
              "Corvalinth diagnostic report\n"
              "Nothing was deleted or changed, and nothing was sent anywhere.\n"
              "Your home folder is shown as ~. Folder names inside it are shown as they are \u2014\n"
              "read this before you send it, and remove any line you would rather keep private.\n"
              "\n"
              "App version:       0.1.0\n"
              "System:            Debian GNU/Linux 12 (bookworm), kernel 6.1.0\n"
              "Processor:         AMD EPYC (x86_64)\n"
              "Language / region: en-GB / GB\n"
              "\n"
              "Legend: [x] ticked for you   [ ] offered, not ticked   ( ) shown only, cannot be removed\n"
              "\n"
              "== Developer Junk: known locations ==\n"
              "   (none found)\n"
              "\n"
              "== Developer Junk: node_modules ==\n"
              "   (none found)\n"
              "\n"
              "== Developer Junk: found in standard cache locations ==\n"
              "   (none above 50 MB    )\n"
              "\n"
              "== Developer Junk: large folders shown for review ==\n"
              "\n"
              "== Apps: data each app keeps (items over 1 MB) ==\n"
              "   0 apps found\n"
              "\n"
              "== Apps: leftovers of apps no longer installed ==\n"
              "   (none)\n"
              "\n"
              "== Apps: folders no installed app's name matches ==\n"
              "   (none)\n"
              "\n"
              "If anything above is marked [x] or [ ] and should never be deleted, that is the\n"
              "line to send. So is any large folder of junk the report missed.\n");
}

TEST(DiagnosticReportLayout, DeveloperJunkLinesAndMarks)
{
    R::DeveloperJunk junk;
    // The findings take different routes to their marks. sample and locked are ticked through
    // preselectedIDs; shown has its first flag off and gets ( ); offered has that flag on without
    // being preselected and gets [ ]. The last flag adds the licence note.
    junk.findings = {
        {"sample", "Sample build cache", "/home/ana/.cache/sample", 0, 2'000'000'000, true, false},
        {"locked", "Locked cache", "/home/ana/.cache/locked", 1, 3'000'000, false, false},
        {"shown", "Shown only", "/var/cache/shown", 2, 4'000'000, false, true},
        {"offered", "Offered", "/home/ana/.cache/offered", 1, 5'000'000, true, false},
    };
    // locked is preselected although its first flag is false. Preselection wins, so it prints [x]
    // and not ( ).
    junk.preselectedIDs = {"sample", "locked"};
    // A tick needs the flag and at least 90 days: a has 90 and is ticked, b has 89 and is not,
    // even though its second number is 120. c is far past the limit with 400, but its false flag
    // keeps it unticked.
    junk.nodeModules = {
        {"/home/ana/code/a/node_modules", 90'000'000, "a · 90 days", true, 90, 90},
        {"/home/ana/code/b/node_modules", 90'000'000, "b · 89 days", true, 89, 120},
        {"/home/ana/code/c/node_modules", 90'000'000, "c · not fully checked", false, 400, 400},
    };
    junk.nodeModulesSearchWasComplete = false;
    // The flag chooses between [ ] and ( ), the owners choose the ending: two owners still print
    // one name, and an empty list prints "no owner".
    junk.candidates = {
        {"/home/ana/.var/app/org.sample.Editor/cache/pages", 500'000'000, true, {"org.sample.Editor", "other"}},
        {"/home/ana/.cache/mystery", 60'000'000, false, {}},
    };
    junk.reviewItems = {{"/home/ana/Downloads", 7'000'000'000, "Old downloads"}};
    junk.unreadableRoots = 2;

    EXPECT_EQ(junkLines(junk),
              (std::vector<std::string>{
                  "== Developer Junk: known locations ==",
                  "[x] Safe     2 GB      Sample build cache \u2014 ~/.cache/sample",
                  "[x] Rebuilds 3 MB      Locked cache \u2014 ~/.cache/locked",
                  "( ) Review   4 MB      Shown only \u2014 /var/cache/shown  \u00b7 looks like a licence inside",
                  "[ ] Rebuilds 5 MB      Offered \u2014 ~/.cache/offered",
                  "",
                  "== Developer Junk: node_modules ==",
                  "[x] 90 MB     ~/code/a/node_modules \u2014 a · 90 days",
                  "[ ] 90 MB     ~/code/b/node_modules \u2014 b · 89 days",
                  "[ ] 90 MB     ~/code/c/node_modules \u2014 c · not fully checked",
                  "   (search stopped early: too many folders)",
                  "",
                  "== Developer Junk: found in standard cache locations ==",
                  "[ ] 500 MB    ~/.var/app/org.sample.Editor/cache/pages \u2014 owner org.sample.Editor",
                  "( ) 60 MB     ~/.cache/mystery \u2014 no owner",
                  "",
                  "== Developer Junk: large folders shown for review ==",
                  "( ) 7 GB      ~/Downloads \u2014 Old downloads",
                  "   2 location(s) could not be read",
              }));

    // A search that stopped early without a result has to print both notes, or "(none found)"
    // would read as the answer of a full search.
    R::DeveloperJunk cutShort;
    cutShort.nodeModulesSearchWasComplete = false;
    auto lines = junkLines(cutShort);
    auto at = std::find(lines.begin(), lines.end(), "== Developer Junk: node_modules ==");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "   (none found)");
    EXPECT_EQ(*(at + 2), "   (search stopped early: too many folders)");
}

TEST(DiagnosticReportLayout, AppsAreListedByTheirDataLargestFirst)
{
    R::Apps apps;
    apps.searchedEverywhere = false;
    // Counted among the 4 apps found but given no heading, because its only item is exactly 1 MB
    // and the limit asks for more.
    R::App small{"Small", "org.small", false, false, 0, {{"Caches", "/home/ana/.cache/small", 0, 1'000'000, 0, 1}}};
    // Covers the item rules within one app. Items print from largest to smallest whatever their
    // order here. State is left out at 900,000 bytes, yet Launch Agent is listed with 4,096, so
    // size alone does not decide. Tier 0 gets a tick, tiers 1 and 2 only an offer, and Shared,
    // whose last number is 2 where the others have 1, is shown only in spite of its tier 0.
    R::App editor{"Editor",
                  "org.editor",
                  false,
                  false,
                  0,
                  {
                      {"Caches", "/home/ana/.cache/org.editor", 0, 1'500'000, 0, 1},
                      {"Configuration", "/home/ana/.config/org.editor", 2, 9'000'000, 0, 1},
                      {"Shared", "/home/ana/.local/share/shared", 0, 3'000'000, 0, 2},
                      {"State", "/home/ana/.local/state/org.editor", 2, 900'000, 0, 1},
                      {"Launch Agent", "/home/ana/.config/autostart/org.editor.desktop", 1, 4'096, 3, 1},
                  }};
    R::App locked{"Locked", "org.locked", true, false, 5, {}};
    R::App self{"Corvalinth",
                "com.vestrami.orbit",
                true,
                true,
                0,
                {{"Caches", "/home/ana/.cache/Vestrami", 0, 2'000'000, 0, 1}}};
    // Deliberately not in the expected order: by their data Editor comes first, then Corvalinth
    // with 2 MB, then Locked, which keeps its heading although it has no items.
    apps.apps = {small, locked, editor, self};
    // Leftovers keep the order given, 3 MB before 4 MB, unlike the apps. Both have tier 2, yet the
    // one under .var/app is shown only.
    apps.leftovers = {
        {"/home/ana/.config/org.gone", 3'000'000, "Configuration", 2, "last touched 400 days ago"},
        {"/home/ana/.var/app/org.gone", 4'000'000, "Group Container", 2, "last touched 12 days ago"},
    };
    apps.unclaimed = {{"/home/ana/.local/share/mystery", 80'000'000, "Application Support", 2, "last touched today"}};

    EXPECT_EQ(appLines(apps), (std::vector<std::string>{
                                  "",
                                  "== Apps: data each app keeps (items over 1 MB) ==",
                                  "   4 apps found \u2014 some application folders could not be read",
                                  "-- Editor (org.editor)",
                                  "   [ ] Review   9 MB      Configuration: ~/.config/org.editor",
                                  "   ( ) Safe     3 MB      Shared: ~/.local/share/shared",
                                  "   [x] Safe     1.5 MB    Caches: ~/.cache/org.editor",
                                  "   [ ] Rebuilds 4 KB      Launch Agent: ~/.config/autostart/org.editor.desktop",
                                  "-- Corvalinth (com.vestrami.orbit) [system, this app]",
                                  "   [x] Safe     2 MB      Caches: ~/.cache/Vestrami",
                                  "-- Locked (org.locked) [system]",
                                  "",
                                  "== Apps: leftovers of apps no longer installed ==",
                                  "[ ] Review   3 MB      ~/.config/org.gone \u2014 last touched 400 days ago",
                                  "( ) Review   4 MB      ~/.var/app/org.gone \u2014 last touched 12 days ago",
                                  "",
                                  "== Apps: folders no installed app's name matches ==",
                                  "[ ] 80 MB     ~/.local/share/mystery \u2014 last touched today",
                              }));
}

TEST(DiagnosticReportLayout, TiedAppsKeepTheirOrder)
{
    R::Apps apps;
    // All three have 2 MB, so an unstable sort could swap them. The names are not in alphabetical
    // order, which shows that ties are not broken by name either.
    for (const char* name : {"B", "A", "C"})
        apps.apps.push_back({name, name, false, false, 0, {{"Caches", "/x", 0, 2'000'000, 0, 1}}});
    auto lines = appLines(apps);
    std::vector<std::string> heads;
    for (const auto& l : lines)
        if (l.rfind("-- ", 0) == 0)
            heads.push_back(l);
    EXPECT_EQ(heads, (std::vector<std::string>{"-- B (B)", "-- A (A)", "-- C (C)"}));
    EXPECT_TRUE(contains(lines, "   3 apps found"));
}

class DiagnosticReportText : public corvalinth::testing::TempHomeTest {};

TEST_F(DiagnosticReportText, TextIsDeliveredOnceFromItsOwnThreadAndEndsWithANewline)
{
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::string> delivered;
    std::thread::id caller = std::this_thread::get_id(), builder;
    ReleaseSettings settings;
    settings.shortVersion = "9.9";
    const ReleaseInfo release(settings);
    R::text(release, [&](std::string text) {
        std::lock_guard<std::mutex> guard(lock);
        delivered.push_back(std::move(text));
        builder = std::this_thread::get_id();
        ready.notify_all();
    });
    std::unique_lock<std::mutex> guard(lock);
    // The condition is also checked before the first wait, so a report delivered earlier than this
    // line is not missed.
    ASSERT_TRUE(ready.wait_for(guard, std::chrono::seconds(60), [&] { return !delivered.empty(); }));
    // Gives the lock up during the pause so that a second delivery could get in and be counted.
    // Keeping it would block the callback and hide the repeat.
    guard.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    guard.lock();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NE(builder, caller);
    EXPECT_EQ(delivered[0], R::textForHome(release));
    EXPECT_EQ(delivered[0].rfind("Corvalinth diagnostic report\n", 0), 0u);
    EXPECT_TRUE(delivered[0].ends_with("the report missed.\n"));
    EXPECT_NE(delivered[0].find("\nApp version:       9.9\n"), std::string::npos);
}

TEST_F(DiagnosticReportText, LanguageAndRegionComeFromTheLocaleSettings)
{
    struct Case {
        const char* language;
        const char* all;
        const char* numeric;
        const char* lang;
        const char* shown;
    };
    // Language and region are looked up separately. In the first row LANGUAGE gives fr-CA while DE
    // comes from LANG; in the second LC_NUMERIC gives BE and LANG the language, without its
    // codeset and modifier. LC_ALL gives both in the third. An empty LANGUAGE counts as unset, a
    // locale without a country has ? as its region, and C gives ? for both.
    const Case cases[] = {
        {"fr_CA:en", nullptr, nullptr, "de_DE.UTF-8", "fr-CA / DE"},
        {nullptr, nullptr, "nl_BE.UTF-8", "en_GB.UTF-8@euro", "en-GB / BE"},
        {nullptr, "pt_BR.UTF-8", nullptr, "en_GB.UTF-8", "pt-BR / BR"},
        {"", nullptr, nullptr, "sv.UTF-8", "sv / ?"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "? / ?"},
        {nullptr, nullptr, nullptr, nullptr, "? / ?"},
    };
    const corvalinth::testing::SavedEnvironment saved{CORVALINTH_LOCALE_VARIABLES};
    for (const auto& c : cases) {
        // A null value removes the variable while an empty string leaves it set to nothing, two
        // states the table has to tell apart.
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("LANGUAGE", c.language);
        set("LC_ALL", c.all);
        set("LC_MESSAGES", nullptr);
        set("LC_NUMERIC", c.numeric);
        set("LANG", c.lang);
        auto header = R::systemHeader("1");
        EXPECT_EQ(header.language + " / " + header.region, c.shown) << c.shown;
    }
}

// Whether an app is installed is judged from the data folders the report is
// given, not from the environment's: a folder of an app that only those
// folders know (here by its D-Bus service) is no leftover.
TEST_F(DiagnosticReportText, InstalledAppsAreJudgedFromTheGivenDataFolders)
{
    // Reaches the report only as an argument of collectApps(), so a search of the environment's
    // own data folders would not find the service.
    corvalinth::testing::TempFolder data;
    corvalinth::testing::writeText(data.path() / "dbus-1/services/org.acme.Svc.service",
                                   "[D-BUS Service]\nName=org.acme.Svc\nExec=/bin/true\n");
    // Both cache folders hold the same amount of data, so the service file is what makes the
    // difference between them.
    corvalinth::testing::writeFile(cacheHome() / "org.acme.Svc/blob", 2'000'000);
    corvalinth::testing::writeFile(cacheHome() / "org.acme.Gone/blob", 2'000'000); // the control
    auto apps = R::collectApps(home().string(), {data.str()}, "com.vestrami.orbit");
    std::vector<std::string> leftovers;
    for (const auto& l : apps.leftovers)
        leftovers.push_back(l.path);
    EXPECT_EQ(leftovers, std::vector<std::string>{(cacheHome() / "org.acme.Gone").string()});
}
