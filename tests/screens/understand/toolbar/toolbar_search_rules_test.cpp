// The toolbar search field's rules: when the popover shows, what fills it
// and the texts it writes.
#include "screens/understand/toolbar/toolbar_search_rules.h"

#include "storage/format/size_format.h"

#include <gtest/gtest.h>

#include <string>

namespace corvalinth::screens::understand::toolbar {
namespace {

// The popover needs a non-empty text and a pane other than Search. The last three rows take away
// the text, then the pane, then both.
TEST(ToolbarSearchRules, PopoverShowsForAnyTextOffTheSearchPane)
{
    struct Case {
        std::string text;
        model::Pane::Value pane;
        bool shows;
    };
    const Case cases[] = {
        {"r", model::Pane::Overview, true}, {"report", model::Pane::Treemap, true},
        {" ", model::Pane::Apps, true}, // a blank counts as a character
        {"", model::Pane::Overview, false}, {"report", model::Pane::Search, false},
        {"", model::Pane::Search, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(showsResults(c.text, c.pane), c.shows) << '"' << c.text << "\" on " << model::Pane::rawValue(c.pane);
}

TEST(ToolbarSearchRules, SpinnerOnlyWhileNothingIsHeld)
{
    // When no hits are held, the first argument decides between the spinner and the no-match text.
    // As soon as one hit is held, that argument no longer matters.
    EXPECT_EQ(popoverContent(true, 0), PopoverContent::Searching);
    EXPECT_EQ(popoverContent(true, 3), PopoverContent::Results); // older results stay while a search runs
    EXPECT_EQ(popoverContent(false, 1), PopoverContent::Results);
    EXPECT_EQ(popoverContent(false, 0), PopoverContent::NoMatch);
}

TEST(ToolbarSearchRules, ListsSevenAndNamesTheRestInTheFooter)
{
    struct Case {
        std::size_t results;
        std::size_t listed;
        std::string footer;
    };
    // Rows 7 and 8 sit on either side of the cap. Seven hits all fit, so the footer carries no
    // number. With eight, seven are listed and the footer gives the total, 8, not the one left
    // out.
    const Case cases[] = {
        {1, 1, "Open in Search"},
        {7, 7, "Open in Search"},
        {8, 7, "Show all 8 results"},
        {120, 7, "Show all 120 results"},
        // grouped as the user's locale groups digits
        {1234, 7, "Show all " + formatCount(1234) + " results"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listedHitCount(c.results), c.listed) << c.results;
        EXPECT_EQ(footerTitle(c.results), c.footer) << c.results;
    }
}

TEST(ToolbarSearchRules, TextsDependOnWhetherAScanIsLoaded)
{
    EXPECT_EQ(noMatchText(true), "No match in the last scan.");
    EXPECT_EQ(noMatchText(false), "Nothing scanned yet — the home folder search found nothing either.");
    EXPECT_EQ(hitHelp(true), "Show where this sits on the map");
    EXPECT_EQ(hitHelp(false), "Show in Folder");
}

TEST(ToolbarSearchRules, MoreInsideOnlyForFoldersWithMatchesInside)
{
    // Zero and negative counts both give an empty text, so a hit without matches inside gets no
    // note.
    EXPECT_EQ(moreInside(0), "");
    EXPECT_EQ(moreInside(-1), "");
    EXPECT_EQ(moreInside(1), "+ 1 more inside");
    // The expected number is built with formatCount, so the check holds whichever way the current
    // locale groups 12045.
    EXPECT_EQ(moreInside(12'045), "+ " + formatCount(12'045) + " more inside");
}

TEST(ToolbarSearchRules, FilterNoteNamesTheFiltersElseTheFolderScope)
{
    SearchQuery plain{.text = "report"};
    SearchQuery bigOnes{.text = "report", .minimumSize = 1'000'000'000};
    SearchQuery foldersOnly{.text = "", .foldersOnly = true};
    const std::optional<std::string> drilled = "Videos";
    // Left empty: at the scan root there is no folder name to give.
    const std::optional<std::string> atRoot;
    struct Case {
        const char* what;
        SearchQuery query;
        bool scope;
        std::optional<std::string> folder;
        std::optional<std::string> note;
    };
    // The query's own filters are looked at first. The scope is named only if it is on and a
    // folder is given, which is why either one alone yields no note. The size row also fixes the
    // wording: 1'000'000'000 bytes reads as "1.0 GB".
    const Case cases[] = {
        {"nothing set", plain, false, drilled, std::nullopt},
        {"scope on at the scan root", plain, true, atRoot, std::nullopt},
        {"scope off while drilled", plain, false, drilled, std::nullopt},
        {"scope on while drilled", plain, true, drilled, "Filtered: in Videos"},
        {"a size filter", bigOnes, false, atRoot, "Filtered: over 1.0 GB"},
        {"the query's filters win over the scope", foldersOnly, true, drilled, "Filtered: folders only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterNote(c.query, c.scope, c.folder), c.note) << c.what;
}

TEST(ToolbarSearchRules, ClearingFiltersKeepsTheText)
{
    // Size, kinds, folders-only and age are all set, so one that survived the clearing would break
    // the comparison with a query holding only the text.
    SearchQuery query{.text = "tax 2023",
                      .minimumSize = 5'000,
                      .kinds = {FileKind::document, FileKind::image},
                      .foldersOnly = true,
                      .olderThanDays = 30};
    const SearchQuery cleared = withoutFilters(query);
    EXPECT_EQ(cleared, SearchQuery{.text = "tax 2023"});
    EXPECT_FALSE(cleared.summary());
}

} // namespace
} // namespace corvalinth::screens::understand::toolbar
