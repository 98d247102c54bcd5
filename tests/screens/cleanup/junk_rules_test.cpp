/*
 * Checks the rules that turn a junk scan's results into what the Developer Junk cards show and let
 * the user tick. Each test builds findings and folders by hand with the fixtures, passes them to
 * free functions and compares the answers, mostly whole sentences, so a change of wording fails
 * here as surely as a change of logic. Many tests run a table of cases in a loop and print the
 * case's label or input on failure. No window is loaded and no model is involved; the results
 * structure is the input the rules have in common.
 */
#include "screens/cleanup/junk/junk_rules.h"
#include "tests/screens/cleanup/junk_fixtures.h"
#include "storage/trash/owner_check.h"
#include "tests/support/grouping_locale.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::junk {
namespace {

using testing::finding;
using testing::folder;

// Tool names are compared whole and with their case, so "xcode" gets the same slate folder as an
// empty or unknown name. Several tools may share an icon, a colour or both.
TEST(JunkRules, ToolStyleMatchesExactNamesOnly)
{
    const struct {
        const char* tool;
        ToolStyle style;
    } cases[] = {
        {"Xcode", {"hammer.fill", "blue"}},
        {"macOS", {"hammer.fill", "blue"}},
        {"Android / JVM", {"iphone", "safe"}},
        {"Node.js", {"shippingbox.fill", "orange"}},
        {"ML", {"brain.head.profile", "violet"}},
        {"Docker", {"cube.box.fill", "blue"}},
        {"Go", {"wrench.and.screwdriver.fill", "orange"}},
        {"Games", {"paintpalette.fill", "pink"}},
        {"Testing", {"checkmark.seal.fill", "teal"}},
        {"Browsers", {"globe", "teal"}},
        {"Chat", {"bubble.left.and.bubble.right.fill", "pink"}},
        {"Editors", {"chevron.left.forwardslash.chevron.right", "blue"}},
        {"iPhone & iPad", {"iphone", "violet"}},
        {"xcode", {"folder.fill", "slate"}},
        {"", {"folder.fill", "slate"}},
        {"Pip", {"folder.fill", "slate"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolStyle(c.tool), c.style) << c.tool;
}

// The note is about the difference between the two sizes: 400 MB with 300 MB linked elsewhere
// frees 100 MB. With everything linked the difference is zero and the wording changes to
// "nothing"; with nothing linked there is no note at all.
TEST(JunkRules, SharedFilesNoteSaysWhatTheMoveFrees)
{
    const struct {
        std::int64_t size;
        std::int64_t linkedOutside;
        std::optional<std::string> note;
    } cases[] = {
        {400'000'000, 0, std::nullopt},
        {400'000'000, 400'000'000, "shares its files with another folder, so moving it frees nothing"},
        {400'000'000, 300'000'000, "shares its files with another folder, so moving it frees only 100 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sharedFilesNote(c.size, c.linkedOutside), c.note) << c.linkedOutside;
}

// A row without a checkbox always says why, whatever left it without one.
TEST(JunkRules, ARowThatCannotBeTickedSaysWhy)
{
    // Every variant starts as a copy of this tickable row and differs in what its case is about,
    // so a failure points at one cause.
    auto plain = finding("plain", JunkTier::safe, 1);
    auto linked = plain;
    linked.removable = false;
    linked.notRemovableReason = DevJunkScanner::kLinkOnRouteReason;
    // This row is still marked removable, so the missing identity alone has to take its checkbox
    // away.
    auto unstamped = plain;
    unstamped.identity.reset();
    // Not removable and without a reason of its own: the fallback text keeps the explanation from
    // being empty.
    auto silent = plain;
    silent.removable = false;
    const struct {
        const char* what;
        JunkFinding f;
        bool tickable;
        std::string why;
    } cases[] = {
        {"movable", plain, true, ""},
        {"behind a link", linked, false, DevJunkScanner::kLinkOnRouteReason},
        {"no identity", unstamped, false, OwnerCheck::kNoIdentity},
        {"no reason given", silent, false, kNotTickableFallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTickable(c.f), c.tickable) << c.what;
        EXPECT_EQ(whyNotTickable(c.f), c.why) << c.what;
    }
    // Folders go through the same two questions as findings, and a reason the scan recorded is
    // passed on word for word.
    auto held = folder("theirs", 1, 200, 200);
    held.removable = false;
    held.notRemovableReason = "This belongs to another user (bob), so it is not offered for removal.";
    EXPECT_FALSE(isTickable(held));
    EXPECT_EQ(whyNotTickable(held), held.notRemovableReason);
    auto unstampedFolder = folder("site", 1, 200, 200);
    unstampedFolder.identity.reset();
    EXPECT_EQ(whyNotTickable(unstampedFolder), OwnerCheck::kNoIdentity);
    // An empty string is the answer for a row that can be ticked, so callers can test the reason
    // itself.
    EXPECT_TRUE(whyNotTickable(folder("site", 1, 200, 200)).empty());
}

// An empty filter means every tier is visible. Choosing the tier that is already active clears the
// filter, while choosing another one switches straight to it without passing through the
// unfiltered state.
TEST(JunkRules, FilterShowsTiersAndTogglesBackToAll)
{
    EXPECT_TRUE(isVisible(std::nullopt, JunkTier::review));
    EXPECT_TRUE(isVisible(JunkTier::review, JunkTier::review));
    EXPECT_FALSE(isVisible(JunkTier::review, JunkTier::safe));
    EXPECT_EQ(toggledFilter(std::nullopt, JunkTier::caution), JunkTier::caution);
    EXPECT_EQ(toggledFilter(JunkTier::caution, JunkTier::caution), std::nullopt);
    EXPECT_EQ(toggledFilter(JunkTier::caution, JunkTier::review), JunkTier::review);
    // The flag says whether the chip is the active one: an inactive chip offers to narrow the
    // list, an active one to widen it again.
    EXPECT_EQ(chipHelp(JunkTier::caution, false), "Show only Rebuildable");
    EXPECT_EQ(chipHelp(JunkTier::safe, true), "Show every tier");
}

// Without a source there are no chips. With one, its three amounts become three chips in the order
// safe, rebuilds, review.
TEST(JunkRules, LegendComesFromTheCachesSourceOnly)
{
    EXPECT_TRUE(legendChips(nullptr).empty());
    model::ReclaimSource caches;
    caches.id = "caches";
    caches.safe = 5;
    caches.rebuilds = 0;
    caches.review = 7;
    const auto chips = legendChips(&caches);
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0].title, "Safe");
    EXPECT_EQ(chips[1].title, "Rebuildable");
    EXPECT_EQ(chips[1].subtitle, "Re-downloads, slower next build");
    // A tier with zero bytes keeps its chip, so the legend has the same three places whatever the
    // scan found.
    EXPECT_EQ(chips[1].bytes, 0);
    EXPECT_EQ(chips[2].bytes, 7);
}

TEST(JunkRules, TierGroupsKeepOrderAndSkipEmptyTiers)
{
    // The input starts with the review tier on purpose. The groups come out in tier order, safe
    // before review, while "a" and "c" keep the order they had in the list; caution has no
    // findings, so there are two groups and not three.
    const std::vector<JunkFinding> findings{finding("b", JunkTier::review, 1), finding("a", JunkTier::safe, 2),
                                            finding("c", JunkTier::safe, 3)};
    const auto groups = tierGroups(findings);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, JunkTier::safe);
    ASSERT_EQ(groups[0].second.size(), 2u);
    EXPECT_EQ(groups[0].second[0].id, "a");
    EXPECT_EQ(groups[0].second[1].id, "c");
    EXPECT_EQ(groups[1].first, JunkTier::review);
}

TEST(JunkRules, CardDetailLines)
{
    DevJunkScanner::Results junk;
    // The first folder counts as idle because install and project are 120 and 100 days old, both
    // past 90, so its 2.0 GB goes to the safe line. The second has a project touched 3 days ago,
    // and the third has incomplete activity data that its 400 days cannot make up for. Those two
    // go to the caution line: 300 MB + 1 MB = 301 MB.
    junk.nodeModules = {folder("idle", 2'000'000'000, 120, 100), folder("busy", 300'000'000, 120, 3),
                        folder("unsure", 1'000'000, 400, 400, false)};
    auto notRemovable = finding("locked", JunkTier::caution, 900'000'000);
    notRemovable.removable = false;
    // The caution line counts what can be moved: 60 MB from "disc". Adding the locked 900 MB would
    // make it read 960 MB.
    junk.candidates = {finding("disc", JunkTier::caution, 60'000'000), notRemovable};

    const struct {
        JunkTier tier;
        const char* line;
    } cases[] = {
        {JunkTier::safe, "rebuilt automatically \u00b7 pre-selected \u00b7 + 2.0 GB of idle node_modules below"},
        {JunkTier::caution,
         "rebuilt, but slowly or over the network \u00b7 + 301 MB of node_modules and 60 MB of other "
         "app caches below"},
        {JunkTier::review, "holds state \u00b7 read before ticking"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tierDetail(c.tier, junk), c.line);

    // With no folders or candidates to add, the part about what lies below disappears instead of
    // showing a zero.
    DevJunkScanner::Results bare;
    EXPECT_EQ(tierDetail(JunkTier::safe, bare), "rebuilt automatically \u00b7 pre-selected");
    EXPECT_EQ(tierDetail(JunkTier::caution, bare), "rebuilt, but slowly or over the network");
    bare.candidates = {notRemovable}; // counts in its card, not in the caution line
    EXPECT_EQ(tierDetail(JunkTier::caution, bare), "rebuilt, but slowly or over the network");

    DevJunkScanner::Results one;
    one.nodeModules = {folder("only", 20'000'000, 1, 1)};
    EXPECT_EQ(nodeModulesDetail(one), "1 folder \u00b7 counted as Rebuilds, or Safe and pre-selected once project and "
                                      "install are both 90 days old");
    // The remark about the partial search goes between the count and the explanation, and the
    // count itself stays.
    one.nodeModulesSearchWasComplete = false;
    EXPECT_EQ(nodeModulesDetail(one),
              "1 folder \u00b7 partial search (safety limit reached) \u00b7 counted as "
              "Rebuilds, or Safe and pre-selected once project and install are both 90 days old");

    // With no unreadable places the last clause is left out; one and two check the singular and
    // the plural.
    DevJunkScanner::Results unread;
    EXPECT_EQ(candidatesDetail(unread), "found by location \u00b7 counted as Rebuilds \u00b7 tick one at a time");
    unread.unreadableRoots = {"/a"};
    EXPECT_EQ(
        candidatesDetail(unread),
        "found by location \u00b7 counted as Rebuilds \u00b7 tick one at a time \u00b7 1 location could not be read");
    unread.unreadableRoots = {"/a", "/b"};
    EXPECT_EQ(candidatesDetail(unread), "found by location \u00b7 counted as Rebuilds \u00b7 tick one at a time \u00b7 "
                                        "2 locations could not be read");
}

// The limit is inclusive: 89 days is not yet accented, 90 is. An unknown age is treated as not
// old.
TEST(JunkRules, AgeTurnsAccentFromNinetyDays)
{
    EXPECT_FALSE(ageIsAccent(std::nullopt));
    EXPECT_FALSE(ageIsAccent(89));
    EXPECT_TRUE(ageIsAccent(90));
    EXPECT_TRUE(ageIsAccent(400));
}

TEST(JunkRules, SelectionCountAndLicenceNote)
{
    DevJunkScanner::Results junk;
    auto two = finding("two", JunkTier::safe, 10);
    two.licences = {"LICENSE", "license.key"};
    auto one = finding("one", JunkTier::caution, 20);
    one.licences = {"serial.txt"};
    auto locked = finding("locked", JunkTier::caution, 30);
    locked.removable = false;
    // These two names must not reach any note, since the finding holding them cannot be moved even
    // when its id is selected.
    locked.licences = {"x", "y"};
    junk.findings = {two, one, locked};
    junk.nodeModules = {folder("web", 50'000'000, 200, 200)};

    // The count takes findings and folders together, while the note adds up the licence files of
    // the selected findings. "two" and "one" give 2 + 1 = 3 files; in the last case "ghost"
    // matches nothing, so "two" and the web folder count as 2, with 2 files.
    const struct {
        std::set<std::string> ids;
        std::set<std::string> folders;
        int count;
        std::optional<std::string> note;
    } cases[] = {
        {{"two", "one"}, {}, 2, "3 licence-like files inside"},
        {{"one"}, {}, 1, "1 licence-like file inside"},
        {{}, {"/home/u/Projects/web/node_modules"}, 1, std::nullopt},
        // a finding that can't be moved and a folder no longer found never count
        {{"locked"}, {"/home/u/Projects/gone/node_modules"}, 0, std::nullopt},
        {{"two", "ghost"}, {"/home/u/Projects/web/node_modules"}, 2, "2 licence-like files inside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectedCount(junk, c.ids, c.folders), c.count);
        EXPECT_EQ(licenceNote(junk, c.ids), c.note);
    }
}

// The cards' counts are bare digits even where the locale groups them.
TEST(JunkRules, CountsKeepBareDigitsInALocaleThatGroups)
{
    corvalinth::testing::GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    DevJunkScanner::Results many;
    auto licensed = finding("licensed", JunkTier::safe, 10);
    // One loop fills all three lists, so each text has to contain 1500. A number formatted by the
    // en_US locale would come out as 1,500 and fail.
    for (int i = 0; i < 1500; ++i) {
        many.nodeModules.push_back(folder("p" + std::to_string(i), 1, 1, 1));
        many.unreadableRoots.push_back("/u" + std::to_string(i));
        licensed.licences.push_back("LICENSE-" + std::to_string(i));
    }
    many.findings = {licensed};

    const struct {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"node_modules", nodeModulesDetail(many),
         "1500 folders \u00b7 counted as Rebuilds, or Safe and pre-selected once project and install are both 90 "
         "days old"},
        {"unreadable", candidatesDetail(many),
         "found by location \u00b7 counted as Rebuilds \u00b7 tick one at a time \u00b7 1500 locations could not "
         "be read"},
        {"licence note", licenceNote(many, {"licensed"}).value_or(""), "1500 licence-like files inside"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST(JunkRules, NothingFoundAndTheNodeModulesSlot)
{
    DevJunkScanner::Results empty;
    EXPECT_TRUE(nothingFound(empty));
    // The flag tells whether the usual cache locations were searched too. If they were not, the
    // message offers a rescan instead of claiming that nothing turned up there.
    EXPECT_EQ(nothingFoundMessage(true),
              "No known cache exists on this computer, and nothing turned up where caches usually live.");
    EXPECT_EQ(nothingFoundMessage(false),
              "None of the known caches exist on this computer. Rescan to search the standard cache locations too.");

    DevJunkScanner::Results partial;
    // No folder was found, but the search stopped early, so an empty list proves nothing and a
    // notice takes the card's place.
    partial.nodeModulesSearchWasComplete = false;
    DevJunkScanner::Results some;
    some.nodeModules = {folder("web", 50'000'000, 1, 1)};
    // Folders can count as safe or as caution, so their card stays under both of those filters.
    // Under the review filter neither the card nor the notice shows.
    const struct {
        TierFilter filter;
        const DevJunkScanner::Results* junk;
        NodeModulesBlock block;
    } cases[] = {
        {std::nullopt, &empty, NodeModulesBlock::none},
        {std::nullopt, &partial, NodeModulesBlock::incompleteNotice},
        {JunkTier::review, &partial, NodeModulesBlock::none},
        {JunkTier::safe, &some, NodeModulesBlock::card},
        {JunkTier::caution, &some, NodeModulesBlock::card},
        {JunkTier::review, &some, NodeModulesBlock::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nodeModulesBlock(c.filter, *c.junk), c.block);
}

// Sizes use powers of ten, so 1,500,000 bytes reads as 1.5 MB. The keyboard tests find their boxes
// by these full names, size included, and stop finding them if the wording changes.
TEST(JunkRules, CheckboxNamesAndTitles)
{
    EXPECT_EQ(findingCheckName(finding("npm cache", JunkTier::caution, 1'500'000)),
              "Select npm cache, Rebuilds, 1.5 MB");
    EXPECT_EQ(nodeModulesCheckName(folder("shop", 42'000'000, 1, 1)), "Select node_modules in shop, 42 MB");
    EXPECT_EQ(totalLine(0), "of 0 B you can tick");
    EXPECT_EQ(confirmTitle(4'200'000'000), "Move 4.2 GB to the Trash?");
}

} // namespace
} // namespace corvalinth::screens::cleanup::junk
