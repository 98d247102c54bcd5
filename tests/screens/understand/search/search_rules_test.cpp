/*
 * Tests the search rules as plain functions, without a window or a model. The chips are checked as
 * a round trip: searchChips() turns a query into chips with their on states, and applyChip() turns
 * a click on one of them back into a query. The status line and the choice of content are each
 * computed from a struct of facts, so their tests are tables of facts and expected texts. Where a
 * text holds a plain count, LC_ALL is set to C around the check to keep the result independent of
 * the machine's locale.
 */
#include "screens/understand/search/search_rules.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::screens::understand::search;

namespace {

// Finds a chip by id, because positions shift when the folder chip is there. A missing id fails
// the test but still returns a chip, so the caller can go on. The fallback is static since a
// reference is returned; otherwise the reference points into the caller's vector and is good only
// as long as that is.
const SearchChip& chip(const std::vector<SearchChip>& chips, ChipId id)
{
    for (const SearchChip& c : chips)
        if (c.id == id)
            return c;
    static SearchChip none{ChipId::anySize, "missing", "", false};
    ADD_FAILURE() << "no chip " << static_cast<int>(id);
    return none;
}

// Plays one click as a screen would: it builds the chips for the query, reads whether the clicked
// one is on and passes that to applyChip(), so a second click on a chip sees the state left by the
// first. For ChipId::inFolder a folder must be given, as that chip is not in the list otherwise.
SearchQuery clicked(SearchQuery query, ChipId id, const std::optional<std::string>& folder = std::nullopt)
{
    const auto chips = searchChips(query, false, folder);
    return applyChip(query, id, chip(chips, id).isOn);
}

} // namespace

TEST(SearchChips, FourteenChipsInOrderWithTheFolderChipOnlyWhileDrilled)
{
    const SearchQuery query;
    const auto atRoot = searchChips(query, false, std::nullopt);
    const auto drilled = searchChips(query, true, std::string("Videos"));
    // These are ASSERTs because the loop below indexes the drilled chips up to 13 without checking
    // again.
    ASSERT_EQ(atRoot.size(), 13u);
    ASSERT_EQ(drilled.size(), 14u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Any size", ""},
        {"> 100 MB", ""},
        {"> 1 GB", ""},
        {"Media", "play.rectangle"},
        {"Documents", "doc.text"},
        {"Code", "chevron.left.forwardslash.chevron.right"},
        {"Archives", "doc.zipper"},
        {"Disk images", "opticaldiscdrive"},
        {"Build", "hammer"},
        {"In Videos", "scope"},
        {"Any age", ""},
        {"Untouched 6 months", "clock.arrow.circlepath"},
        {"Untouched a year", "clock.arrow.circlepath"},
        {"Folders only", "folder"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(drilled[i].label, expected[i].first);
        EXPECT_EQ(drilled[i].symbol, expected[i].second);
    }
    EXPECT_TRUE(chip(drilled, ChipId::inFolder).isOn);
    // An empty query has neither a size nor an age limit, which is what the two "Any" chips stand
    // for.
    EXPECT_TRUE(chip(atRoot, ChipId::anySize).isOn);
    EXPECT_TRUE(chip(atRoot, ChipId::anyAge).isOn);
}

TEST(SearchChips, EachClickChangesOnlyItsOwnField)
{
    SearchQuery start;
    start.text = "beach";

    // Radio groups: a second click keeps the value; "Any" is the way back.
    SearchQuery q = clicked(clicked(start, ChipId::over100MB), ChipId::over100MB);
    // Still 100 MB after two clicks: a chip that is on does not switch off in a radio group.
    EXPECT_EQ(q.minimumSize, 100'000'000);
    EXPECT_EQ(clicked(q, ChipId::anySize).minimumSize, 0);
    EXPECT_EQ(clicked(start, ChipId::over1GB).minimumSize, 1'000'000'000);
    EXPECT_EQ(clicked(start, ChipId::untouched6Months).olderThanDays, 180);
    EXPECT_EQ(clicked(clicked(start, ChipId::untouchedYear), ChipId::anyAge).olderThanDays, std::nullopt);

    // Kinds: several at once; a chip that is on removes its kinds.
    q = clicked(clicked(start, ChipId::media), ChipId::documents);
    // Media brings three kinds at once, video, image and audio, and Documents adds the fourth
    // without replacing them.
    EXPECT_EQ(q.kinds, (std::set<FileKind>{FileKind::video, FileKind::image, FileKind::audio, FileKind::document}));
    q = clicked(q, ChipId::media);
    // Media was on, so this click takes its three kinds out again and leaves what Documents had
    // put in.
    EXPECT_EQ(q.kinds, std::set<FileKind>{FileKind::document});

    // Folders only toggles and leaves everything else.
    q = clicked(clicked(start, ChipId::foldersOnly), ChipId::foldersOnly);
    EXPECT_EQ(q, start);
    // The folder scope is kept outside the query, so a click on its chip returns the query
    // unchanged.
    EXPECT_EQ(clicked(start, ChipId::inFolder, std::string("Videos")), start);
}

TEST(SearchChips, AValueNoChipNamesLightsNoneOfItsGroup)
{
    SearchQuery query;
    // 5 MB and 30 days are neither a chip's value nor the unset one. Even "Any size" and "Any age"
    // stay off, as lighting them would hide that a filter is at work.
    query.minimumSize = 5'000'000;
    query.olderThanDays = 30;
    query.kinds = {FileKind::video}; // only part of Media
    const auto chips = searchChips(query, false, std::nullopt);
    for (ChipId id : {ChipId::anySize, ChipId::over100MB, ChipId::over1GB, ChipId::anyAge, ChipId::untouched6Months,
                      ChipId::untouchedYear, ChipId::media})
        EXPECT_FALSE(chip(chips, id).isOn) << static_cast<int>(id);
}

TEST(SearchStatus, CountsSizesAndSuffixes)
{
    // Set before a text is made, so that 1234 is expected as plain digits whatever locale the
    // environment names.
    setenv("LC_ALL", "C", 1);
    // The facts shared by the cases. Each case below copies this or another case and changes the
    // fields it is about, so a differing text can be traced to them.
    StatusFacts base;
    base.queryIsEmpty = false;
    base.hasTree = true;
    base.matchBytes = 1'500'000'000;

    struct Case {
        const char* what;
        StatusFacts facts;
        std::string text;
    };
    StatusFacts twelve = base;
    twelve.shown = twelve.matchCount = 12;
    StatusFacts one = base;
    one.shown = one.matchCount = 1;
    StatusFacts capped = base;
    // Fewer shown than matched, 500 of 1234, switches the wording to "largest ... of ..." and
    // marks the size as a total.
    capped.shown = 500;
    capped.matchCount = 1234;
    StatusFacts home = twelve;
    home.hasTree = false;
    StatusFacts inFolder = twelve;
    inFolder.searchInCurrentFolder = true;
    inFolder.drilledFolder = "Videos";
    // Differs from inFolder only in having no drilled folder: the "in ..." suffix needs both the
    // scope and a folder to name.
    StatusFacts scopeAtRoot = twelve;
    scopeAtRoot.searchInCurrentFolder = true;
    StatusFacts searching = twelve;
    // The twelve matches are kept on purpose: a running search, and an empty query below, take
    // precedence over counts that are still there.
    searching.isSearching = true;
    StatusFacts empty = twelve;
    empty.queryIsEmpty = true;
    StatusFacts none = base;

    const Case cases[] = {
        {"all listed", twelve, "12 matches \u00B7 1.5 GB"},
        {"one", one, "1 match \u00B7 1.5 GB"},
        {"capped", capped, "largest 500 of 1234 matches \u00B7 1.5 GB in total"},
        {"home folder search", home, "12 matches \u00B7 1.5 GB via home folder search"},
        {"in a folder", inFolder, "12 matches \u00B7 1.5 GB \u00B7 in Videos"},
        {"scope kept at the root", scopeAtRoot, "12 matches \u00B7 1.5 GB"},
        {"searching", searching, "Searching\u2026"},
        {"empty query", empty, ""},
        {"no match", none, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(searchStatusText(c.facts), c.text);
    }
    unsetenv("LC_ALL");
}

TEST(SearchContentChoice, EachStateInItsOrder)
{
    struct Case {
        const char* what;
        ContentFacts facts;
        ContentKind kind;
        std::string title;
        std::string action;
    };
    // These initialisers go by position and begin with five bools, so reordering the fields of
    // ContentFacts would still compile while changing what each case says.
    ContentFacts largest{true, true, false, true, false, std::nullopt, 40'000};
    ContentFacts treeNoLargest{true, false, false, true, false, std::nullopt, 40'000};
    ContentFacts noTree{true, false, false, false, false, std::nullopt, 0};
    ContentFacts results{false, true, true, true, false, std::nullopt, 0};
    ContentFacts nothing{false, true, false, true, false, std::nullopt, 0};
    // The same as nothing, apart from the fifth flag and the restore text. That changes the title,
    // and the text comes back word for word as the message, checked after the table.
    ContentFacts nothingKept{false, true, false, true, true, std::string("Restored 12 of 40 items"), 0};
    // The one case in the table that offers an action: with no tree and no match, a scan of the
    // home folder is the next step.
    ContentFacts nothingHome{false, false, false, false, false, std::nullopt, 0};
    const Case cases[] = {
        {"largest files", largest, ContentKind::largest, "Largest files in the scan", ""},
        {"tree, walk not back", treeNoLargest, ContentKind::empty, "Searching the last scan", ""},
        {"no tree", noTree, ContentKind::empty, "Searching your home folder", ""},
        {"results", results, ContentKind::results, "", ""},
        {"nothing matched", nothing, ContentKind::empty, "Nothing matched", ""},
        {"partial restore", nothingKept, ContentKind::empty, "Nothing matched in what was kept", ""},
        {"home search found nothing", nothingHome, ContentKind::empty, "The home folder search found nothing",
         "Scan Home Folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SearchContent content = searchContent(c.facts);
        EXPECT_EQ(content.kind, c.kind);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.action, c.action);
    }
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(searchContent(treeNoLargest).message, "40000 files in memory. Results are sorted biggest-first.");
    unsetenv("LC_ALL");
    EXPECT_EQ(searchContent(nothingKept).message, "Restored 12 of 40 items");
    // No contained matches means no text at all, even when the size passed along is not zero.
    EXPECT_EQ(containedMatchesText(0, 100), "");
    EXPECT_EQ(containedMatchesText(3, 1'200'000'000), "+ 3 more inside \u00B7 1.2 GB");
}
