/*
 * Tests the map's filter lenses, which come in two sorts: some match a node by its kind, others by
 * the components of its path. The tables cover the fixed names of each lens, then each sort of
 * matching on small trees made with TreeBuilder. The last test combines lenses in a MapFilterSet,
 * where one match is enough and an empty set lets everything through.
 */
#include "storage/tree/map_filter.h"
#include "storage/tree/file_tree.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

// The rows stand in the same order as allMapFilters, so a reordered list fails here as well as a
// changed name.
TEST(MapFilterTest, NamesLabelsSymbolsAndRawValues)
{
    struct Row {
        MapFilter filter;
        const char* raw;
        const char* label;
        const char* symbol;
        bool byKind;
    };
    const Row rows[] = {
        {MapFilter::nodeModules, "nodeModules", "node_modules", "shippingbox", false},
        {MapFilter::xcode, "xcode", "Xcode", "hammer", false},
        {MapFilter::docker, "docker", "Docker", "cube.box", false},
        {MapFilter::android, "android", "Android", "candybarphone", false},
        {MapFilter::python, "python", "Python", "chevron.left.forwardslash.chevron.right", false},
        {MapFilter::caches, "caches", "Caches", "clock.arrow.circlepath", false},
        {MapFilter::media, "media", "Media", "play.rectangle", true},
        {MapFilter::archives, "archives", "Archives", "archivebox", true},
        {MapFilter::diskImages, "diskImages", "Disk images", "opticaldiscdrive", true},
        {MapFilter::buildArtifacts, "buildArtifacts", "Build artifacts", "wrench.and.screwdriver", true},
    };
    // Equal lengths make a newly added filter fail until it has a row, and keep rows[i] in range
    // in the loop below.
    ASSERT_EQ(std::size(rows), allMapFilters.size());
    for (std::size_t i = 0; i < allMapFilters.size(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(allMapFilters[i], r.filter) << r.raw;
        EXPECT_EQ(rawValue(r.filter), r.raw);
        EXPECT_EQ(mapFilterFromRawValue(r.raw), r.filter);
        EXPECT_EQ(label(r.filter), r.label);
        EXPECT_EQ(symbolName(r.filter), r.symbol);
        // Each lens has either kinds or path patterns, never both and never neither; this line and
        // the next check the two halves of that rule.
        EXPECT_EQ(kinds(r.filter).empty(), !r.byKind) << r.raw;
        EXPECT_EQ(pathPatterns(r.filter).empty(), r.byKind) << r.raw;
    }
    // Lookup is exact. A label, another letter case or an empty string is not accepted in place of
    // the raw value.
    for (const char* other : {"Xcode", "node_modules", "", "Media", "disk images"})
        EXPECT_EQ(mapFilterFromRawValue(other), std::nullopt) << other;
}

TEST(MapFilterTest, KindLensesUseTheEffectiveKindAndIgnorePaths)
{
    // The root is itself a cache folder, so any use of paths would show up as a wrong match in the
    // rows below.
    TreeBuilder b("/home/u/.cache");
    // At 5,000 bytes against 10 for each other file, the clip decides the dominant kind of both
    // its folder and the root.
    FileNode* clip = b.file("videos/clip.mp4", 5'000);
    FileNode* videos = clip->parent();
    FileNode* zip = b.file("node_modules/pkg.zip", 10);
    FileNode* iso = b.file("disk.iso", 10);
    FileNode* object = b.file("build/main.o", 10);
    FileNode* notes = b.file("notes.txt", 10);
    b.finish();

    // An unfinished folder holding the same video has no dominant kind yet.
    TreeBuilder raw("/r");
    FileNode* unread = raw.file("v/clip.mp4", 5'000)->parent();
    raw.finish(false);

    struct Case {
        const FileNode* node;
        MapFilter filter;
        bool expected;
    };
    // The zip lies below node_modules and is still matched by the archives lens, because its kind
    // alone decides.
    const Case cases[] = {
        {videos, MapFilter::media, true}, // folder: its dominant kind
        {clip, MapFilter::media, true},
        {unread, MapFilter::media, false},
        {zip, MapFilter::archives, true},
        {zip, MapFilter::media, false},
        {iso, MapFilter::diskImages, true},
        {object, MapFilter::buildArtifacts, true},
        {notes, MapFilter::media, false},
        {notes, MapFilter::archives, false}, // inside .cache, but paths play no part here
        {b.root(), MapFilter::media, true},  // the root's dominant kind is video too
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.filter, *c.node), c.expected) << c.node->path() << " / " << rawValue(c.filter);
}

TEST(MapFilterTest, PathLensesMatchWholeLowerCasedComponents)
{
    struct Case {
        const char* path; // below /home/u
        MapFilter filter;
        bool expected;
    };
    // A match on a parent folder carries down to everything inside it. Patterns of two components
    // need both side by side: "Library/Developer" matches, "Library/Other/Developer" does not. One
    // path may satisfy several lenses, as ".gradle/caches/x.jar" does for android and caches.
    const Case cases[] = {
        {"proj/node_modules/left-pad/index.js", MapFilter::nodeModules, true},
        {"proj/node_modules", MapFilter::nodeModules, true},
        {"proj/node_modules_old/a.js", MapFilter::nodeModules, false},
        {"proj/my_node_modules/a.js", MapFilter::nodeModules, false},
        {"Library/Developer/Xcode/DerivedData/App/main.o", MapFilter::xcode, true},
        {"Library/Developer/x.txt", MapFilter::xcode, true},
        {"MyLibrary/Developer/x.txt", MapFilter::xcode, false},     // components must be equal
        {"Library/Other/Developer/x.txt", MapFilter::xcode, false}, // and adjacent
        {"Library/Containers/com.docker.docker/Data/vms", MapFilter::docker, true},
        {"Library/Group Containers/com.docker", MapFilter::docker, true},
        {"src/com.dockerfile/x", MapFilter::docker, false},
        {"vm/Docker.raw", MapFilter::docker, true},
        {"vm/docker.raw.bak", MapFilter::docker, false},
        {".docker/config.json", MapFilter::docker, true},
        {"Android Studio/plugins", MapFilter::android, true},
        {".gradle/caches/x.jar", MapFilter::android, true},
        {".gradle/caches/x.jar", MapFilter::caches, true},
        {"android/app", MapFilter::android, false},
        {"venv/lib/python3.11/site-packages/six.py", MapFilter::python, true},
        {"proj/__pycache__/a.pyc", MapFilter::python, true},
        {"Library/Caches/com.app/x", MapFilter::caches, true},
        {"CACHES", MapFilter::caches, true},
        {".cache/pip/wheels", MapFilter::caches, true},
        {"mycaches/x", MapFilter::caches, false},
        {"notes/cache.txt", MapFilter::caches, false},
    };
    for (const auto& c : cases) {
        // Every row gets its own tree, so nothing added for another path can affect the result.
        TreeBuilder b("/home/u");
        FileNode* node = b.file(c.path, 1);
        b.finish();
        EXPECT_EQ(matches(c.filter, *node), c.expected) << c.path << " / " << rawValue(c.filter);
    }

    // The root path counts: everything measured from inside a cache matches.
    TreeBuilder inside("/home/u/.cache/");
    // None of the names below the root mention a cache, so a match can come only from the root
    // path, here given with a trailing slash.
    FileNode* deep = inside.file("a/b/c.bin", 1);
    inside.finish();
    EXPECT_TRUE(matches(MapFilter::caches, *inside.root()));
    EXPECT_TRUE(matches(MapFilter::caches, *deep));

    // Raw bytes that are not UTF-8 do not disturb the comparison.
    TreeBuilder odd("/srv");
    // The stray bytes sit in the components next to and below "node_modules", so that component
    // must still be split off and compared correctly.
    FileNode* bad = odd.file("bad-\xff/node_modules/x\xfe.js", 1);
    odd.finish();
    EXPECT_TRUE(matches(MapFilter::nodeModules, *bad));
    // The odd bytes must not cause a false match either.
    EXPECT_FALSE(matches(MapFilter::python, *bad));
}

TEST(MapFilterTest, MatchesAnyOfTheActiveLenses)
{
    TreeBuilder b("/home/u");
    FileNode* cached = b.file(".cache/thumb.png", 100);
    FileNode* text = b.file("doc/readme.txt", 100);
    b.finish();

    for (const FileNode* node : {cached, text, b.root()})
        EXPECT_TRUE(matchesAny(*node, MapFilterSet{})) << node->path(); // no lens: everything shows

    // The lenses are joined by "or": the thumbnail is no archive, but its place under .cache is
    // enough.
    const MapFilterSet cachesAndArchives{MapFilter::archives, MapFilter::caches};
    EXPECT_TRUE(matchesAny(*cached, cachesAndArchives));
    EXPECT_FALSE(matchesAny(*text, cachesAndArchives));
    // The same file matches here by its kind, as an image, with its path playing no part.
    EXPECT_TRUE(matchesAny(*cached, MapFilterSet{MapFilter::media}));
    EXPECT_FALSE(matchesAny(*cached, MapFilterSet{MapFilter::nodeModules, MapFilter::docker}));

    MapFilterSet set;
    set.toggle(MapFilter::python);
    EXPECT_TRUE(set.contains(MapFilter::python));
    EXPECT_EQ(set.size(), 1u);
    // A second toggle takes the lens out again and leaves the set as it started.
    set.toggle(MapFilter::python);
    EXPECT_TRUE(set.empty());
}
