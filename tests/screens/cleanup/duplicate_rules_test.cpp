/*
 * Checks the rules that turn duplicate groups, ticked paths and comparison progress into byte
 * sums, counts and sentences. The tests call them directly, without a window, on groups built by
 * the fixtures, where the first path is the keeper. Most expectations are complete strings, so a
 * changed word, plural or separator fails here. Sizes are decimal: 1'000'000 bytes read as 1.0 MB.
 */
#include "screens/cleanup/duplicates/duplicate_rules.h"
#include "storage/format/size_format.h"
#include "tests/screens/cleanup/duplicate_fixtures.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::duplicates {
namespace {

using testing::group;

TEST(DuplicateRules, SelectedBytesUsePrivateBytesAndIgnoreUnknownPaths)
{
    auto shared = group("s", 4'000'000, {"/p/a", "/p/b"});
    // files[1] is /p/b. Its private 1'000'000 counts instead of the 4'000'000 allocated, while the
    // copies of "o" have no private figure set and count in full.
    shared.files[1].privateAllocated = 1'000'000;
    const std::vector<DuplicateGroup> groups{shared, group("o", 2'000'000, {"/q/a", "/q/b", "/q/c"})};
    EXPECT_EQ(selectedBytes(groups, {}), 0);
    EXPECT_EQ(selectedBytes(groups, {"/p/b"}), 1'000'000);
    // 1'000'000 for /p/b plus 2'000'000 for /q/c; a path found in no group adds nothing and is no
    // error.
    EXPECT_EQ(selectedBytes(groups, {"/p/b", "/q/c", "/not/here"}), 3'000'000);

    // Another user's copy, ticked by hand, is refused at the move: it frees nothing.
    auto theirs = groups;
    // files[2] is /q/c, so its 2'000'000 drops out of the sum and only the private bytes of /p/b
    // remain.
    theirs[1].files[2].otherOwner = 65534;
    EXPECT_EQ(selectedBytes(theirs, {"/p/b", "/q/c"}), 1'000'000);

    // A copy whose data keeps another name stays on disk: it frees nothing,
    // nor do its shared blocks.
    for (std::uint32_t links : {2u, 3u}) {
        // A fresh copy each round, so one link count can't leak into the next. With /q/c and /p/b
        // linked, only /q/b still counts, even though /p/b has private bytes set.
        auto linked = groups;
        linked[1].files[2].links = links;
        linked[0].files[1].links = links;
        EXPECT_EQ(selectedBytes(linked, {"/p/b", "/q/b", "/q/c"}), 2'000'000) << links;
    }
}

TEST(DuplicateRules, HeldBackNoteCountsHeldBackGroupsWithATick)
{
    const std::vector<DuplicateGroup> groups{group("a", 10, {"/a/1", "/a/2"}, DuplicateRisk::framework),
                                             group("b", 10, {"/b/1", "/b/2"}),
                                             group("c", 10, {"/c/1", "/c/2"}, DuplicateRisk::versionChain)};
    // Groups "a" and "c" carry a risk and "b" has none; the count takes no ticks into account.
    EXPECT_EQ(heldBackGroupCount(groups), 2);
    EXPECT_EQ(heldBackSelectionNote(groups, {"/b/2"}), std::nullopt);
    EXPECT_EQ(heldBackSelectionNote(groups, {"/a/2", "/b/2"}), "1 held-back group ticked");
    // Three ticks but two groups: both ticks in "a" count once, and a ticked keeper such as /a/1
    // counts like any other copy.
    EXPECT_EQ(heldBackSelectionNote(groups, {"/a/1", "/a/2", "/c/2"}), "2 held-back groups ticked");
}

// The tooltip counts every group it skips and says why, in correct grammar,
// instead of calling every held-back group a versioned library.
TEST(DuplicateRules, SelectAllTooltipNamesWhatItSkips)
{
    const auto plain = group("p", 10, {"/p/1", "/p/2"});
    const auto app = group("a", 10, {"/a/1", "/a/2"}, DuplicateRisk::insideBundle);
    const auto repo1 = group("r1", 10, {"/r/1", "/r/2"}, DuplicateRisk::versionControl);
    const auto repo2 = group("r2", 10, {"/s/1", "/s/2"}, DuplicateRisk::versionControl);
    const auto chain = group("v", 10, {"/v/1", "/v/2"}, DuplicateRisk::versionChain);
    // A single kind of reason stands alone in the brackets; several kinds each get their own
    // number. The last case skips 3 groups, 1 chain and 2 repositories, and names the chain first
    // although a repository group leads the input.
    const struct {
        std::vector<DuplicateGroup> groups;
        const char* help;
    } cases[] = {
        {{plain}, "Ticks every copy except the suggested keeper"},
        {{plain, app}, "Ticks every copy except the suggested keeper, and skips 1 held-back group (inside an app)"},
        {{repo1, repo2},
         "Ticks every copy except the suggested keeper, and skips 2 held-back groups (inside a repository)"},
        {{plain, group("c", 10, {"/c/1.dll", "/c/2.dll"}, DuplicateRisk::programCode)},
         "Ticks every copy except the suggested keeper, and skips 1 held-back group (holding program code)"},
        {{plain, group("m", 10, {"/home/u/Maildir/cur/1", "/home/u/Backups/1"}, DuplicateRisk::insideStore)},
         "Ticks every copy except the suggested keeper, and skips 1 held-back group (part of a store)"},
        {{repo1, chain, repo2, plain},
         "Ticks every copy except the suggested keeper, and skips 3 held-back groups (1 under versioned library "
         "names, 2 inside a repository)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectAllHelp(c.groups), c.help);
}

TEST(DuplicateRules, CheckboxNamesSayFolderKeeperAndRisk)
{
    // This path lies outside the home folder passed in, and the name still uses just the last
    // folder, 2023.
    auto keeper = testing::copy("/Volumes/Photos/2023/a.jpg", 10, true);
    EXPECT_EQ(checkName(keeper, DuplicateRisk::none, "/home/u"), "Select a.jpg in 2023, suggested keeper");
    auto other = testing::copy("/home/u/lib/libz.so.1", 10);
    EXPECT_EQ(checkName(other, DuplicateRisk::versionChain, "/home/u"),
              "Select libz.so.1 in lib, version chain, not selected automatically");
    auto linked = testing::copy("/home/u/Photos/trip/report.bin", 10, true);
    // The fixture leaves links alone, so it is set by hand. The shared-data words come after the
    // keeper words.
    linked.links = 2;
    EXPECT_EQ(checkName(linked, DuplicateRisk::none, "/home/u"),
              "Select report.bin in trip, suggested keeper, shares its data with another file");
    EXPECT_EQ(checkName(testing::copy("/home/u/a/x.dll", 10), DuplicateRisk::programCode, "/home/u"),
              "Select x.dll in a, program code, not selected automatically");
    EXPECT_EQ(checkName(testing::copy("/home/u/vms/debian.qcow2", 10), DuplicateRisk::insideStore, "/home/u"),
              "Select debian.qcow2 in vms, part of a store, not selected automatically");
    // A file directly under the root has no folder name to show, so its whole path stands in.
    EXPECT_EQ(parentFolderName("/a.jpg", "/home/u"), "/a.jpg");
    EXPECT_EQ(parentFolderName("/home/u/x/y.bin", "/home/u"), "x");
}

// The row of the user's copy whose data keeps another name says that moving
// it frees nothing; another user's copy has its own refusal instead.
TEST(DuplicateRules, SharedDataNoteOnlyForTheUsersLinkedCopies)
{
    // The note needs more than one link and no other owner: the last case has 2 links but belongs
    // to someone else, so it gets none.
    const struct {
        std::uint32_t links;
        std::optional<unsigned> otherOwner;
        bool note;
    } cases[] = {{1, std::nullopt, false}, {2, std::nullopt, true}, {3, std::nullopt, true}, {2, 1001u, false}};
    for (const auto& c : cases) {
        auto f = testing::copy("/home/u/a/report.bin", 10);
        f.links = c.links;
        f.otherOwner = c.otherOwner;
        EXPECT_EQ(sharedDataNote(f).has_value(), c.note) << c.links;
    }
    auto f = testing::copy("/home/u/a/report.bin", 10);
    f.links = 2;
    EXPECT_EQ(sharedDataNote(f), "shares its data with another file, so moving it frees nothing");
}

TEST(DuplicateRules, CardsShowThreeCopiesUntilExpanded)
{
    // Three copies is the limit, so 2 or 3 files get no button. Above it the label counts the
    // hidden ones: 4 - 3 = 1 and 9 - 3 = 6. Expanding shows all 4 and turns the label into "Show
    // fewer".
    const struct {
        int files;
        bool expanded;
        int visible;
        std::optional<std::string> label;
    } cases[] = {
        {2, false, 2, std::nullopt}, {3, false, 3, std::nullopt},  {4, false, 3, "Show 1 more"},
        {4, true, 4, "Show fewer"},  {9, false, 3, "Show 6 more"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleFileCount(c.files, c.expanded), c.visible) << c.files;
        EXPECT_EQ(showMoreLabel(c.files, c.expanded), c.label) << c.files;
    }
}

TEST(DuplicateRules, ProgressTitleAndFraction)
{
    // Fresh progress has no phase and no total: the title falls back to a general one, and the
    // fraction is absent rather than 0.
    DuplicateProgress p;
    EXPECT_EQ(progressTitle(p), "Comparing files");
    EXPECT_EQ(progressFraction(p), std::nullopt);
    EXPECT_FALSE(showsReadout(p));
    p.phase = "Grouping by size";
    EXPECT_EQ(progressTitle(p), "Grouping by size");
    // The phase is still set here; waiting for the system takes precedence over it.
    p.waitingOnSystem = true;
    EXPECT_EQ(progressTitle(p), "Waiting for the system \u2014 look for a permission dialog");

    // Without a file total there is no fraction, even when bytes are known. Without a byte total
    // the files decide: 100 / 400 = 0.25. Otherwise the bytes win: 500 / 1000 = 0.5, and 1200 /
    // 1000 is capped at 1.0.
    const struct {
        std::int64_t total, hashed, bytesTotal, bytesSettled;
        std::optional<double> fraction;
    } cases[] = {
        {0, 0, 5000, 100, std::nullopt},
        {400, 100, 0, 0, 0.25},
        {400, 100, 1000, 1200, 1.0},
        {400, 100, 1000, 500, 0.5},
    };
    for (const auto& c : cases) {
        DuplicateProgress q;
        q.total = c.total;
        q.hashed = c.hashed;
        q.bytesTotal = c.bytesTotal;
        q.bytesSettled = c.bytesSettled;
        EXPECT_EQ(progressFraction(q), c.fraction) << c.total << " " << c.bytesSettled;
    }
    DuplicateProgress r;
    r.total = 4000;
    r.hashed = 1200;
    EXPECT_TRUE(showsReadout(r));
    // Built with formatCount, so the expectation holds whatever digit grouping the running locale
    // uses.
    EXPECT_EQ(comparedReadout(r), formatCount(1200) + " / " + formatCount(4000));
}

TEST(DuplicateRules, HeaderEmptyResultAndNotices)
{
    // With nothing held back the line starts at the group count; the bytes read are shown even
    // when they are 0, as the next case has it.
    EXPECT_EQ(headerLine(0, 1, 2'000'000), "1 group \u00b7 2.0 MB read to confirm");
    EXPECT_EQ(headerLine(1'500'000, 3, 0), "+ 1.5 MB held back \u00b7 3 groups \u00b7 0 B read to confirm");
    EXPECT_EQ(emptyTitle(false), "No duplicates found");
    EXPECT_EQ(emptyTitle(true), "No duplicates in what was kept");
    EXPECT_EQ(emptyMessage(std::nullopt, 1'000'000, 0),
              "Nothing above 1.0 MB is byte-for-byte identical to anything else.");
    EXPECT_EQ(emptyMessage(std::nullopt, 1'000'000, 3),
              "Nothing above 1.0 MB is byte-for-byte identical to anything else. 3 files are stored only in a cloud "
              "service, so they were not compared. Comparing would download them, and removing one frees no space on "
              "this computer.");
    // One file changes the verb and both pronouns, not just the noun.
    EXPECT_EQ(cloudOnlyExplanation(1), "1 file is stored only in a cloud service, so it was not compared. Comparing "
                                       "would download it, and removing one frees no space on this computer.");
    // A message passed in replaces the whole text, the cloud sentence included.
    EXPECT_EQ(emptyMessage(std::string("Restored."), 1'000'000, 3), "Restored.");
    EXPECT_EQ(heldBackNotice(0), std::nullopt);
    EXPECT_EQ(heldBackNotice(1)->title, "1 group left out of Select All but Keepers");
    // It names every kind of reason a group is held back for, stores too.
    EXPECT_NE(heldBackNotice(1)->detail.find("part of a store"), std::string::npos);

    // The app-data notice comes first and the stalled one second, which the indexes below rely on.
    DuplicateProgress p;
    p.stalledSkipped = 1;
    p.appDataSkipped = 2;
    const auto notices = skippedNotices(p);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].title, "2 files in other apps' data not compared");
    EXPECT_EQ(notices[1].title, "1 file could not be opened in time");
    EXPECT_EQ(notices[1].detail,
              "The system held it back, usually while waiting for a permission dialog. It was skipped.");
    // Only the count changes, to check that the detail switches to "them" and "They were".
    p.stalledSkipped = 2;
    EXPECT_EQ(skippedNotices(p)[1].detail,
              "The system held them back, usually while waiting for a permission dialog. They were skipped.");
}

// The header, the held-back texts and the cards write bare digits; the
// compared readout and the skipped-files notices group theirs.
TEST(DuplicateRules, CountsAreBareOrGroupedTextByText)
{
    // The test needs a locale that separates thousands: without one, bare and grouped digits would
    // look the same and prove nothing.
    corvalinth::testing::GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    std::vector<DuplicateGroup> heldBack;
    std::set<std::string> ticked;
    // 1200 groups, each with its second copy ticked, push the group counts past 999, where a
    // separator would appear.
    for (int i = 0; i < 1200; ++i) {
        const std::string folder = "/r" + std::to_string(i);
        heldBack.push_back(group(folder, 10, {folder + "/a", folder + "/b"}, DuplicateRisk::versionControl));
        ticked.insert(folder + "/b");
    }
    DuplicateProgress progress;
    // 15 stays below a thousand, so only the total in "15 / 1,200" shows a separator.
    progress.hashed = 15;
    progress.total = 1200;
    progress.stalledSkipped = 1500;

    // An absent text becomes an empty string and fails its comparison by name. 1503 files less the
    // 3 visible give 1500, and the stalled notice is at index 0 because no app-data count is set.
    const struct {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"header", headerLine(0, 1200, 0), "1200 groups \u00b7 0 B read to confirm"},
        {"held-back notice", heldBackNotice(1500)->title, "1500 groups left out of Select All but Keepers"},
        {"held-back note", heldBackSelectionNote(heldBack, ticked).value_or(""), "1200 held-back groups ticked"},
        {"select-all help", selectAllHelp(heldBack),
         "Ticks every copy except the suggested keeper, and skips 1200 held-back groups (inside a repository)"},
        {"copies headline", copiesHeadline(1500), "1500 identical copies"},
        {"show more", showMoreLabel(1503, false).value_or(""), "Show 1500 more"},
        {"compared readout", comparedReadout(progress), "15 / 1,200"},
        {"stalled notice", skippedNotices(progress)[0].title, "1,500 files could not be opened in time"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST(DuplicateRules, ReclaimTextMarksHeldBackGroups)
{
    // The keeper stays, so three copies of 2.0 MB give back two, or 4.0 MB. The held-back pair
    // gives back one, written without the plus sign.
    const auto plain = group("p", 2'000'000, {"/p/1", "/p/2", "/p/3"});
    EXPECT_EQ(reclaimText(plain), "+4.0 MB");
    const auto held = group("h", 2'000'000, {"/h/1", "/h/2"}, DuplicateRisk::framework);
    EXPECT_EQ(reclaimText(held), "2.0 MB");
    EXPECT_EQ(copiesHeadline(5), "5 identical copies");
    EXPECT_EQ(confirmTitle(3'000'000), "Move 3.0 MB of duplicates to the Trash?");
    // noon, so any time zone gives the same day
    EXPECT_EQ(dateText(1'699'963'200, QLocale(QLocale::English, QLocale::UnitedStates)), "Nov 14, 2023");
    // The same moment as above: the order of day and month follows the locale passed in.
    EXPECT_EQ(dateText(1'699'963'200, QLocale(QLocale::English, QLocale::UnitedKingdom)), "14 Nov 2023");
}

} // namespace
} // namespace corvalinth::screens::cleanup::duplicates
