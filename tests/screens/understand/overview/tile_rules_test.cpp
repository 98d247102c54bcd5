/*
 * Checks how TileFacts become the source tiles: look, figure, note, progress text and buttons.
 * Tests start from freshFacts, change the facts for one situation, build the tiles and pick one by
 * id with tileOf. The summary supplies the byte figures, while separate facts such as group
 * counts, Trash items and scan flags shape notes and buttons, so a case often has to set both. No
 * state is kept between tests.
 */
#include "screens/understand/overview/tile_rules.h"
#include "storage/format/size_format.h"
#include "tests/screens/understand/overview/overview_test_support.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::overview {
namespace {

using testing::emptySummary;
using testing::GB;
using testing::measure;

TileFacts freshFacts()
{
    TileFacts f;
    f.summary = emptySummary();
    measure(f.summary, "trash"); // a readable, empty Trash
    // Appears in the note of the unmeasured duplicates tile as "over 10 MB".
    f.duplicateMinimumSize = 10'000'000;
    return f;
}

// Returns a reference into the given vector. Keep that vector alive while using it, or copy the
// tile when passing a temporary.
const TileView& tileOf(const std::vector<TileView>& tiles, const std::string& id)
{
    for (const auto& t : tiles)
        if (t.entry.id == id)
            return t;
    // A missing tile fails the test with its id in the message, since GoogleTest reports an
    // escaped exception as a failure.
    throw std::runtime_error("no tile " + id);
}

// Keeps the order of the buttons, so comparisons check their position as well as their wording.
std::vector<std::string> buttonLabels(const TileView& t)
{
    std::vector<std::string> out;
    for (const auto& b : t.buttons)
        out.push_back(b.label);
    return out;
}

TEST(SourceTiles, BeforeAnyMeasurement)
{
    // The namespace is needed: the new variable's name already hides the function inside its own
    // initializer.
    const auto tiles = overview::tiles(freshFacts());
    // Six sources give four tiles, as candidates and review get none. ASSERT also guards the
    // indexing below.
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].entry.name, "Caches & builds");
    EXPECT_EQ(tiles[3].entry.name, "Trash") << "the tile's own name, not the source's";

    const TileView& trash = tileOf(tiles, "trash");
    EXPECT_EQ(trash.look, TileLook::measured);
    EXPECT_EQ(trash.figure, "0 B");
    EXPECT_TRUE(trash.figureIsEmpty);
    EXPECT_EQ(trash.note, "Empty");
    // An empty Trash can be opened but offers no "Empty…" button, unlike the filled ones tested
    // further down.
    EXPECT_EQ(buttonLabels(trash), (std::vector<std::string>{"Open"}));

    struct Case {
        std::string id, note, button;
    } cases[] = {
        {"caches", "Gradle, npm, Cargo, pip and more", "Measure"},
        {"duplicates", "Needs a storage scan first", "Scan Home Folder"},
        {"leftovers", "Data left by removed apps", "Measure"},
    };
    // Without a tree, duplicates offers the scan it depends on, while caches and leftovers can be
    // measured directly.
    for (const Case& c : cases) {
        const TileView& t = tileOf(tiles, c.id);
        EXPECT_EQ(t.look, TileLook::notMeasured) << c.id;
        EXPECT_EQ(t.stateText, "Not measured") << c.id;
        EXPECT_EQ(t.note, c.note) << c.id;
        EXPECT_EQ(buttonLabels(t), (std::vector<std::string>{c.button})) << c.id;
    }
}

TEST(SourceTiles, DuplicatesOfferNoScanWhileOneRuns)
{
    // A re-scan clears the tree while it runs: a scan offered here would
    // cancel it.
    TileFacts f = freshFacts();
    f.scanning = true;
    // Kept in a variable because whileScanning refers into it.
    const auto tiles = overview::tiles(f);
    const TileView& whileScanning = tileOf(tiles, "duplicates");
    EXPECT_TRUE(whileScanning.buttons.empty());
    EXPECT_EQ(whileScanning.note, "Needs a storage scan first");
    f.scanning = false;
    const auto idle = overview::tiles(f);
    EXPECT_EQ(buttonLabels(tileOf(idle, "duplicates")), (std::vector<std::string>{"Scan Home Folder"}));
}

TEST(SourceTiles, NotesOfMeasuredSources)
{
    struct Case {
        const char* what;
        // Changes fresh facts for one row, so no row sees what another has set.
        std::function<void(TileFacts&)> set;
        std::string id, figure, note;
        std::vector<std::string> buttons;
    } cases[] = {
        {"caches 2 GB safe, 0.5 GB rebuilds",
         [](TileFacts& f) { measure(f.summary, "caches", 2 * GB, GB / 2); },
         "caches",
         "2.5 GB",
         "2.0 GB safe \u00b7 500 MB rebuilds",
         {"Review"}},
        {"caches all three",
         [](TileFacts& f) { measure(f.summary, "caches", 1, 2, 3); },
         "caches",
         "6 B",
         "1 B safe \u00b7 2 B rebuilds \u00b7 3 B review",
         {"Review"}},
        {"caches empty", [](TileFacts& f) { measure(f.summary, "caches"); }, "caches", "0 B", "Nothing to free", {}},
        {"duplicates held back",
         [](TileFacts& f) {
             f.hasTree = true;
             f.duplicateGroupCount = 2;
             // Held-back bytes stay out of the figure, which remains "0 B", but they replace the
             // group count in the note, and "Review" is still offered.
             measure(f.summary, "duplicates", 0, 0, 0, 1'200'000'000);
         },
         "duplicates",
         "0 B",
         "+ 1.2 GB held back for safety",
         {"Review"}},
        {"duplicates none",
         [](TileFacts& f) {
             f.hasTree = true;
             // Measured with no groups and nothing held back: the note says so and there is no
             // button.
             measure(f.summary, "duplicates");
         },
         "duplicates",
         "0 B",
         "No identical copies",
         {}},
        {"duplicates one group",
         [](TileFacts& f) {
             f.hasTree = true;
             f.duplicateGroupCount = 1;
             // With nothing held back the note counts groups, here in the singular.
             measure(f.summary, "duplicates", 5 * GB);
         },
         "duplicates",
         "5.0 GB",
         "1 group",
         {"Review"}},
        {"duplicates not measured with a tree",
         [](TileFacts& f) { f.hasTree = true; },
         "duplicates",
         "",
         "Identical files over 10 MB",
         {"Measure"}},
        {"leftovers none",
         [](TileFacts& f) { measure(f.summary, "leftovers"); },
         "leftovers",
         "0 B",
         "Nothing left behind",
         {}},
        {"leftovers two",
         [](TileFacts& f) {
             f.leftoverCount = 2;
             // Review bytes count in a tile's figure, as in the caches row where 1, 2 and 3 bytes
             // make "6 B".
             measure(f.summary, "leftovers", 0, 0, GB);
         },
         "leftovers",
         "1.0 GB",
         "2 folders \u00b7 check each before removing",
         {"Review"}},
        {"trash one item",
         [](TileFacts& f) {
             // Supplies the item count for the note; the same bytes also go into the summary. 4096
             // bytes read "4.1 KB" because a KB is 1000 bytes: 4.096, rounded to one decimal.
             f.trash = {1, 4096, false};
             measure(f.summary, "trash", 4096);
         },
         "trash",
         "4.1 KB",
         "1 item \u00b7 freed when emptied",
         {"Open", "Empty\u2026"}},
        {"trash many items",
         [](TileFacts& f) {
             f.trash = {1200, 3 * GB, false};
             measure(f.summary, "trash", 3 * GB);
         },
         "trash",
         "3.0 GB",
         formatCount(1200) + " items \u00b7 freed when emptied",
         {"Open", "Empty\u2026"}},
    };
    for (const Case& c : cases) {
        TileFacts f = freshFacts();
        c.set(f);
        // Copied on purpose: the vector is a temporary that ends with this statement, and a
        // reference into it would dangle.
        const TileView t = tileOf(overview::tiles(f), c.id);
        EXPECT_EQ(t.figure, c.figure) << c.what;
        EXPECT_EQ(t.note, c.note) << c.what;
        EXPECT_EQ(buttonLabels(t), c.buttons) << c.what;
    }
}

TEST(SourceTiles, MeasuringShowsProgressAndNoButtons)
{
    TileFacts f = freshFacts();
    measure(f.summary, "caches", 2 * GB); // an earlier result stays counted
    // A running scan outranks the earlier result: the tile looks like it is measuring and shows
    // the note of an unmeasured source.
    f.junkScanning = true;
    f.junkStatus = "Looking in ~/.cache";
    f.duplicatesScanning = true;
    f.duplicateProgress.phase = "Grouping by size";
    f.appsScanning = true;
    // 3 is the number done and 1200 the total, shown before the name.
    f.appsProgress = {"Firefox", 3, 1200, 0};
    auto tiles = overview::tiles(f);
    for (const char* id : {"caches", "duplicates", "leftovers"}) {
        EXPECT_EQ(tileOf(tiles, id).look, TileLook::measuring) << id;
        EXPECT_TRUE(tileOf(tiles, id).buttons.empty()) << id;
    }
    EXPECT_EQ(tileOf(tiles, "caches").progressText, "Looking in ~/.cache");
    EXPECT_EQ(tileOf(tiles, "caches").note, "Gradle, npm, Cargo, pip and more") << "not measured now";
    EXPECT_EQ(tileOf(tiles, "duplicates").progressText, "Grouping by size");
    EXPECT_EQ(tileOf(tiles, "leftovers").progressText, "3 / 1200 \u00b7 Firefox") << "plain digits";

    // Once there are counts to show, they replace the phase text.
    f.duplicateProgress.hashed = 15;
    f.duplicateProgress.total = 1200;
    EXPECT_EQ(progressText(f, "duplicates"), "15 / " + formatCount(1200) + " compared") << "the locale's grouping";
    // With a total of zero the name stands alone, so no "3 / 0" appears.
    f.appsProgress.total = 0;
    EXPECT_EQ(progressText(f, "leftovers"), "Firefox");
}

TEST(SourceTiles, TrashWhileEmptyingAndWhenUnreadable)
{
    TileFacts f = freshFacts();
    f.trash = {3, 3 * GB, false};
    measure(f.summary, "trash", 3 * GB);
    f.emptyingTrash = true;
    const TileView emptying = tileOf(overview::tiles(f), "trash");
    // Both buttons stay while the Trash is being emptied. The second is only disabled, so it
    // cannot start another run.
    ASSERT_EQ(emptying.buttons.size(), 2u);
    EXPECT_FALSE(emptying.buttons[1].enabled);
    EXPECT_EQ(emptying.buttons[1].action, TileAction::emptyTrash);

    TileFacts unreadable = freshFacts();
    // Replaces the summary from freshFacts, in which the Trash already counts as measured.
    unreadable.summary = emptySummary(); // an unreadable Trash is not measured
    unreadable.trash.isUnreadable = true;
    const TileView t = tileOf(overview::tiles(unreadable), "trash");
    EXPECT_EQ(t.look, TileLook::notMeasured);
    EXPECT_EQ(t.stateText, "Can't see it yet");
    EXPECT_EQ(t.note, "");
    // Other unmeasured tiles offer a way to measure when idle; this one has no button and explains
    // itself through its state text.
    EXPECT_TRUE(t.buttons.empty());
}

} // namespace
} // namespace corvalinth::screens::understand::overview
