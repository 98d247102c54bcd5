/*
 * Checks the scanned file tree: rebuilding paths from names, finding nodes by path, counting,
 * default values, and the order and links left by finalising, together with the kind and problem
 * lookups. Most tests add nodes to a TreeBuilder by path below its root and call finish() before
 * reading the result. Where finalising itself is under test, finish(false) leaves that step to an
 * explicit finalizeTree call.
 */
#include "storage/tree/file_tree.h"
#include "storage/tree/tree_finalize.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using corvalinth::testing::TreeBuilder;

// A root that already ends in a slash must not produce a doubled one: "/" joined with "Users"
// gives "/Users", and "/data/" with "x/y.txt" gives "/data/x/y.txt".
TEST(FileTreePath, RebuildsPathsUnderRootsWithAndWithoutTrailingSlash)
{
    TreeBuilder slash("/");
    FileNode* shared = slash.folder("Users/Shared");
    slash.finish();
    EXPECT_EQ(slash.root()->path(), "/");
    EXPECT_EQ(slash.root()->name(), "/");
    // Only the full path was added, so this also shows that the builder made the folder in
    // between.
    EXPECT_EQ(shared->parent()->path(), "/Users");
    EXPECT_EQ(shared->path(), "/Users/Shared");

    TreeBuilder trailing("/data/");
    FileNode* file = trailing.file("x/y.txt", 1);
    trailing.finish();
    EXPECT_EQ(trailing.root()->name(), "data");
    EXPECT_EQ(file->path(), "/data/x/y.txt");
}

TEST(FileTreePath, NodeWithoutRootPathJoinsNamesWithoutLeadingSlash)
{
    // The arena is used directly here so that no root path is recorded; the top folder has a null
    // parent and its name simply starts the path.
    auto tree = FileTree::create();
    NodeArena arena(tree);
    FileNode* top = arena.makeFolder(arena.copyName("top"), nullptr);
    FileNode* mid = arena.makeFolder(arena.copyName("mid"), top);
    FileNode* leaf = arena.makeFile(arena.copyName("leaf"), 1, FileKind::other, false, mid);
    EXPECT_EQ(leaf->path(), "top/mid/leaf");
}

TEST(FileTreePath, KeepsRawNameBytes)
{
    TreeBuilder b("/r");
    // The byte 0xff never occurs in valid UTF-8, but Linux allows it in a file name. It has to
    // survive storing and lookup unchanged, or the path would no longer name the file on disk.
    b.file(std::string("bad-\xff-name"), 4096);
    b.finish();
    const FileNode* odd = b.root()->find(std::string("/r/bad-\xff-name"));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->name(), std::string("bad-\xff-name"));
    EXPECT_EQ(odd->size(), 4096);
    EXPECT_EQ(odd->parent(), b.root());
}

TEST(FileTreeFind, FindsByPathAndRejectsWhatIsNotThere)
{
    TreeBuilder b("/home/u");
    b.file("docs/a.txt", 10);
    b.finish();
    FileNode* root = b.root();
    ASSERT_EQ(root->children().size(), 1u);
    FileNode* docs = root->children()[0];
    ASSERT_EQ(docs->children().size(), 1u);
    FileNode* doc = docs->children()[0];
    struct Case {
        const char* path;
        FileNode* expected;
    };
    // Repeated and trailing slashes are ignored. "/home/uu/docs" begins with the text "/home/u"
    // but does not continue at a component boundary, so it is not found, and a lookup cannot
    // descend below a file.
    const Case cases[] = {
        {"/home/u", root},
        {"/home/u/", root},
        {"/home/u/docs", docs},
        {"/home/u//docs///a.txt", doc},
        {"/home/u/docs/a.txt", doc},
        {"/home/u/docs/missing", nullptr},
        {"/home/u/docs/a.txt/below", nullptr},
        {"/home/uu/docs", nullptr},
        {"/elsewhere", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root->find(c.path), c.expected) << c.path;
    // The path stays absolute when the search starts at a subfolder; it is not taken relative to
    // `docs`.
    EXPECT_EQ(docs->find("/home/u/docs/a.txt"), doc);

    // With "/" as root, the root's own path already includes the separator before the first
    // component, which makes this a separate case from "/home/u".
    TreeBuilder slash("/");
    slash.folder("etc");
    slash.finish();
    ASSERT_EQ(slash.root()->children().size(), 1u);
    FileNode* etc = slash.root()->children()[0];
    EXPECT_EQ(slash.root()->find("/etc"), etc);
    EXPECT_EQ(slash.root()->find("//etc"), etc);
}

TEST(FileTreeCounts, DescendantCount)
{
    TreeBuilder b("/r");
    FileNode* f = b.file("one", 1);
    b.file("two", 1);
    FileNode* empty = b.folder("empty");
    FileNode* sub = b.folder("sub");
    b.file("sub/a", 1);
    b.file("sub/b", 1);
    b.file("sub/c", 1);
    b.finish();
    EXPECT_EQ(f->descendantCount(), 0);
    EXPECT_EQ(empty->descendantCount(), 0);
    EXPECT_EQ(sub->descendantCount(), 3);
    // Folders count as well as files, and the node itself does not: one, two, empty, sub, a, b and
    // c make 7.
    EXPECT_EQ(b.root()->descendantCount(), 7);
}

TEST(FileTreeRecord, FilesAndFreshFoldersReadAsDefaults)
{
    // finish() is not called, so these are the values nodes have straight after being added.
    TreeBuilder b("/r");
    FileNode* file = b.file("f.jpg", 5);
    FileNode* folder = b.folder("d");
    EXPECT_TRUE(file->children().empty());
    // A file has no contents to summarise, so its dominant kind reads as `directory`; its own kind
    // comes from kind().
    EXPECT_EQ(file->dominantKind(), FileKind::directory);
    EXPECT_FALSE(file->problem());
    EXPECT_EQ(file->arrivals(), Arrivals::zero);
    EXPECT_EQ(file->storedFileCount(), 1);
    EXPECT_EQ(file->kind(), FileKind::image);

    // Recording a problem must not disturb the other values, which still read as defaults
    // afterwards.
    folder->setProblem(ScanProblem::permissionDenied());
    EXPECT_EQ(folder->problem(), ScanProblem::permissionDenied());
    EXPECT_TRUE(folder->children().empty());
    EXPECT_EQ(folder->dominantKind(), FileKind::directory);
    EXPECT_EQ(folder->arrivals(), Arrivals::zero);
    folder->setProblem(std::nullopt);
    EXPECT_FALSE(folder->problem());
}

TEST(FileTreeSort, EqualSizesKeepListingOrder)
{
    TreeBuilder b("/r");
    b.file("a", 5);
    b.file("b", 9);
    b.file("c", 5);
    b.file("d", 1);
    b.folder("e")->markGone(); // a folder that vanished while the scan ran
    b.finish();
    auto kids = b.root()->children();
    std::vector<std::string> names;
    for (const FileNode* kid : kids) {
        names.emplace_back(kid->name());
        EXPECT_EQ(kid->parent(), b.root());
    }
    // Larger sizes come first, and "a" stays ahead of "c" because both are 5 and "a" was listed
    // earlier. The folder marked as gone is dropped from the children.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c", "d"}));
}

// Finalising moves the children into size order: the children of a folder
// that moved follow it, and whoever noted a node's address hears where it went.
TEST(FileTreeSort, MovedFoldersTakeTheirChildrenAlongAndMovesAreReported)
{
    TreeBuilder b("/r");
    b.file("small/x", 1);
    b.file("big/y", 100);
    b.file("big/deeper/z", 50);
    b.finish(false);
    // Children are still in listing order before finalising, so "small" is first and this address
    // is the one it is about to leave.
    FileNode* small = b.root()->children()[0];
    ASSERT_EQ(small->name(), "small");
    // The callback is a plain function pointer and its lambda can capture nothing, so what it
    // needs travels through the context pointer.
    struct Seen {
        std::vector<std::pair<std::string, const FileNode*>> moves;
        const FileNode* small;
        const FileNode* smallNowAt = nullptr;
    } seen{{}, small};
    finalizeTree(
        b.root(),
        [](void* context, const FileNode* from, FileNode* to) {
            auto* s = static_cast<Seen*>(context);
            // The old address is only compared, not read through, since another node may occupy
            // that place after the move.
            if (from == s->small)
                s->smallNowAt = to;
        },
        &seen);
    // "big" totals 100 + 50 = 150 against 1 for "small", so the two change places.
    auto kids = b.root()->children();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->name(), "big");
    EXPECT_EQ(kids[1]->name(), "small");
    EXPECT_EQ(seen.smallNowAt, kids[1]);
    // A parent link still holding the folder's old address would now point at the wrong sibling.
    for (const FileNode* folder : kids)
        for (const FileNode* child : folder->children())
            EXPECT_EQ(child->parent(), folder) << child->name();
    // The nested folder is checked too: the path is right only if each parent link on the way up
    // was kept in step.
    const FileNode* z = b.root()->find("/r/big/deeper/z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->path(), "/r/big/deeper/z");
    EXPECT_EQ(z->parent()->parent(), kids[0]);
}

TEST(FileKinds, ExtensionTableRawValuesAndTitles)
{
    EXPECT_EQ(fileKindFromExtension("jpg"), FileKind::image);
    // The extension lookup expects lower case; fileKindForName accepts "Movie.MOV" because it does
    // not depend on the caller for that.
    EXPECT_EQ(fileKindFromExtension("JPG"), FileKind::other);
    EXPECT_EQ(fileKindFromExtension(""), FileKind::other);
    EXPECT_EQ(fileKindFromExtension("qcow2"), FileKind::diskImage);
    EXPECT_EQ(fileKindFromRawValue(9), FileKind::other);
    // 9 is the last valid raw value, and one past it must give nothing rather than an invalid
    // kind.
    EXPECT_EQ(fileKindFromRawValue(10), std::nullopt);
    EXPECT_EQ(title(FileKind::devArtifact), "Build artifact");
    EXPECT_EQ(title(FileKind::directory), "Folder");

    struct Case {
        const char* name;
        const char* extension;
        FileKind kind;
    };
    // `extension` keeps the case of the name ("MOV") while `kind` ignores it. For "archive.tar.gz"
    // only the part after the last dot counts.
    const Case cases[] = {
        {"Movie.MOV", "MOV", FileKind::video},
        {"archive.tar.gz", "gz", FileKind::archive},
        {"README", "", FileKind::other},
        {".bashrc", "", FileKind::other}, // a hidden file's name is not an extension
        {".config.json", "json", FileKind::code},
        {"notes.", "", FileKind::other},
        {"..", "", FileKind::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(fileKindForName(c.name), c.kind) << c.name;
    }
}

TEST(ScanProblems, TextsAndEquality)
{
    EXPECT_EQ(ScanProblem::unreadable(5).description(), "Unreadable (errno 5)");
    EXPECT_EQ(ScanProblem::permissionDenied().description(), "Permission denied");
    EXPECT_EQ(ScanProblem::timedOut().description(), "Stopped responding");
    EXPECT_EQ(ScanProblem::otherVolume().description(), "On another volume \u2014 not measured");
    // The error number is part of the comparison, so two unreadable folders with different causes
    // stay distinct.
    EXPECT_NE(ScanProblem::unreadable(5), ScanProblem::unreadable(6));
    // On Linux 13 is EACCES and 1 is EPERM; both become the same permission problem, while other
    // numbers such as 20 are kept as they are.
    EXPECT_EQ(ScanProblem::fromErrorNumber(13), ScanProblem::permissionDenied());
    EXPECT_EQ(ScanProblem::fromErrorNumber(1), ScanProblem::permissionDenied());
    EXPECT_EQ(ScanProblem::fromErrorNumber(20), ScanProblem::unreadable(20));
}
