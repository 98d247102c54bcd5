/*
 * Pins down when a search query counts as empty, how two queries compare, how the filters are
 * summed up in words, and how typed text is split into terms and an extension. Queries are put
 * together with a builder and converted to SearchQuery, while text preparation is fed plain
 * strings. The summary and preparation tests walk tables of cases under a trace, so a failing row
 * can be told from its text.
 */
#include "storage/search/search_query.h"

#include "tests/support/query_builder.h"

#include <gtest/gtest.h>

using namespace corvalinth;

using Q = corvalinth::testing::QueryBuilder;

TEST(SearchQuery, IsEmptyAndEquality)
{
    EXPECT_TRUE(SearchQuery{}.isEmpty());
    EXPECT_TRUE(SearchQuery(Q().text(" \t\u00A0")).isEmpty());
    EXPECT_FALSE(SearchQuery(Q().text("\n")).isEmpty()); // a line break is not a blank
    EXPECT_FALSE(SearchQuery(Q().text("a")).isEmpty());
    EXPECT_FALSE(SearchQuery(Q().min(1)).isEmpty());
    EXPECT_FALSE(SearchQuery(Q().kinds({FileKind::video})).isEmpty());
    EXPECT_FALSE(SearchQuery(Q().folders()).isEmpty());
    // Zero days still counts as a filter that is set, so zero cannot stand for "no age filter";
    // the inequality with a default query below relies on the same rule.
    EXPECT_FALSE(SearchQuery(Q().older(0)).isEmpty());

    EXPECT_NE(SearchQuery(Q().text("a ")), SearchQuery(Q().text("a"))); // compared as typed
    EXPECT_NE(SearchQuery(Q().older(0)), SearchQuery{});
    // The order in which kinds were added must not matter to equality.
    EXPECT_EQ((SearchQuery(Q().kinds({FileKind::audio, FileKind::video}))),
              (SearchQuery(Q().kinds({FileKind::video, FileKind::audio}))));
}

TEST(SearchQuery, SummaryTexts)
{
    struct Case {
        SearchQuery query;
        std::optional<std::string> summary;
    };
    // Two kinds are named but three become a count. Sizes step by 1000, and the unit is picked
    // before rounding: 999'999 is still under a million, so 999.999 KB prints as "1000 KB". The
    // parts keep a fixed order, kinds before size, even where the builder was given the size
    // first.
    const Case cases[] = {
        {{}, std::nullopt},
        {SearchQuery(Q().text("holiday")), std::nullopt},
        {SearchQuery(Q().kinds({FileKind::video})), "Video"},
        {SearchQuery(Q().kinds({FileKind::video, FileKind::audio})), "Audio, Video"},
        {SearchQuery(Q().kinds({FileKind::video, FileKind::audio, FileKind::image})), "3 kinds"},
        {SearchQuery(Q().min(999)), "over 999 B"},
        {SearchQuery(Q().min(1'500)), "over 1.5 KB"},
        {SearchQuery(Q().min(999'999)), "over 1000 KB"},
        {SearchQuery(Q().min(250'000'000)), "over 250 MB"},
        {SearchQuery(Q().folders()), "folders only"},
        {SearchQuery(Q().older(1)), "older than 1 days"},
        {SearchQuery(Q().min(1'000'000).kinds({FileKind::devArtifact, FileKind::archive}).folders().older(30)),
         "Archive, Build artifact \u00B7 over 1.0 MB \u00B7 folders only \u00B7 older than 30 days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary.value_or("(none)"));
        EXPECT_EQ(c.query.summary(), c.summary);
    }
}

TEST(SearchQuery, TextPreparation)
{
    struct Case {
        std::string text;
        // The trimmed text in lower case with its extension tokens still in it; only the terms
        // leave them out.
        std::string lowered;
        std::vector<std::string> terms;
        std::optional<std::string> extension;
    };
    const Case cases[] = {
        {"  Photo  ", "photo", {"photo"}, std::nullopt},
        {"report ext:PDF", "report ext:pdf", {"report"}, "pdf"},
        {"ext:", "ext:", {"ext:"}, std::nullopt}, // too short to be a filter
        {".git", ".git", {}, "git"},
        {".a.b", ".a.b", {".a.b"}, std::nullopt}, // a second dot makes it a term
        {".", ".", {"."}, std::nullopt},
        {"x .jpg ext:png", "x .jpg ext:png", {"x"}, "png"}, // the last extension token wins
        {"a   b", "a   b", {"a", "b"}, std::nullopt},
        {"a\tb", "a\tb", {"a\tb"}, std::nullopt}, // only U+0020 splits
        {"ext:É", "ext:é", {}, "é"},
        {"   ", "", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PreparedText p = prepareText(c.text);
        EXPECT_EQ(p.lowered, c.lowered);
        EXPECT_EQ(p.terms, c.terms);
        EXPECT_EQ(p.extensionFilter, c.extension);
    }
}
