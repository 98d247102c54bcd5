/*
 * Checks the facts, shares and messages that the inspection gives for a selected node. Most tests
 * build a small tree, set the context (root, current folder, scan path, volume) on one
 * MapInspection, and then change one input at a time to see which rows or buttons come and go.
 * Because the object keeps its state between these steps, a check depends on the setters called
 * before it. The last test covers the shortening of long paths.
 */
#include "screens/understand/map/map_inspection.h"
#include "screens/understand/map/map_rules.h"
#include "tests/support/tree_builder.h"

#include "storage/tree/file_tree.h"
#include "storage/format/size_format.h"

#include <QTextLayout>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::map {
namespace {

struct Fixture {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
    model::NodeRef ref(const FileNode* n) const { return model::NodeRef(tree, n); }
    // Looks at direct children only, of the root unless another folder is given, and returns null
    // when the name is missing.
    const FileNode* child(std::string_view name, const FileNode* in = nullptr) const
    {
        for (const FileNode* c : (in ? in : root)->children())
            if (c->name() == name)
                return c;
        return nullptr;
    }
};

// The sizes add up to 18000: home has 7000, var 2000 and big.iso 9000. The folder emptydir stays
// at 0, for the cases without content.
Fixture wholeDisk()
{
    testing::TreeBuilder b("/");
    b.file("home/u/film.mkv", 6000);
    b.file("home/u/notes.txt", 1000);
    b.file("var/log/syslog", 2000);
    b.folder("emptydir");
    b.file("big.iso", 9000);
    auto tree = b.finish();
    return {tree, b.root()};
}

// Flattens the rows to label=value strings, so that one comparison covers labels, values and their
// order.
QStringList labels(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& r : rows)
        out << r.toMap().value("label").toString() + "=" + r.toMap().value("value").toString();
    return out;
}

TEST(MapInspection, factsShareAndButtonsPerNode)
{
    const Fixture f = wholeDisk();
    const FileNode* home = f.child("home");
    const FileNode* iso = f.child("big.iso");
    MapInspection inspection;
    inspection.setRoot(f.ref(f.root));
    inspection.setCurrentFolder(f.ref(f.root));
    inspection.setScanRootPath("/");

    inspection.setNode(f.ref(home));
    EXPECT_TRUE(inspection.showsShare());
    EXPECT_EQ(inspection.shareCaption(), "Share of /");
    EXPECT_EQ(inspection.shareText(), "38.9%"); // 7000 of 18000
    EXPECT_EQ(labels(inspection.facts()),
              (QStringList{"Size on disk=7.0 KB", "Files inside=2", "Direct children=1", "Type=Folder"}));
    EXPECT_TRUE(inspection.showsOpen());
    EXPECT_FALSE(inspection.showsMeasured());
    // One entry, which matches the single direct child of home and not the two files further down.
    EXPECT_EQ(inspection.largest().size(), 1);

    // With a partial restore the row for direct children disappears while the other rows stay.
    inspection.setRestoredIsPartial(true);
    EXPECT_EQ(labels(inspection.facts()), (QStringList{"Size on disk=7.0 KB", "Files inside=2", "Type=Folder"}));

    inspection.setNode(f.ref(iso));
    EXPECT_EQ(labels(inspection.facts()), (QStringList{"Size on disk=9.0 KB", "Type=Disk image"}));
    EXPECT_FALSE(inspection.showsOpen());
    EXPECT_TRUE(inspection.largest().isEmpty());

    // The folder on display has no Open; nor has a folder without children.
    inspection.setCurrentFolder(f.ref(home));
    // The same folder offered Open a moment ago; it loses it because it is now the current folder.
    inspection.setNode(f.ref(home));
    EXPECT_FALSE(inspection.showsOpen());
    inspection.setNode(f.ref(f.child("emptydir")));
    EXPECT_FALSE(inspection.showsOpen());
    // For a folder of size 0 the share may be hidden or shown, as long as a visible one is not
    // above zero.
    EXPECT_FALSE(inspection.showsShare() && inspection.shareFraction() > 0);
    EXPECT_EQ(inspection.shareText(), "0.0%");

    // The root has no parent: no share block.
    inspection.setNode(f.ref(f.root));
    EXPECT_FALSE(inspection.showsShare());
}

TEST(MapInspection, aNodeBiggerThanItsParentShowsAFullShare)
{
    Fixture f = wholeDisk();
    FileNode* iso = const_cast<FileNode*>(f.child("big.iso"));
    // Only the file is changed, so it has 36000 bytes in a parent of 18000. The plain ratio would
    // be 2 and has to be held at 1.
    iso->setSize(f.root->size() * 2);
    MapInspection inspection;
    // No root, current folder or scan path is set here: the share needs just the node and its
    // parent.
    inspection.setNode(f.ref(iso));
    EXPECT_EQ(inspection.shareText(), "100.0%");
    EXPECT_EQ(inspection.shareFraction(), 1.0);
}

// Measured against what the volume has in use (its blocks less its free
// blocks, the figure the ring and the sidebar call used): never below 0,
// shown for the root of a whole-disk scan only.
TEST(MapInspection, measuredVersusUsed)
{
    const Fixture f = wholeDisk();
    MapInspection inspection;
    inspection.setRoot(f.ref(f.root));
    inspection.setNode(f.ref(f.root));
    // The node is the tree's root, but the scan path is not the whole disk, so the block stays
    // hidden.
    inspection.setScanRootPath("/home/u");
    EXPECT_FALSE(inspection.showsMeasured());
    inspection.setScanRootPath("/");
    ASSERT_TRUE(inspection.showsMeasured());
    EXPECT_EQ(labels(inspection.measuredFacts()), (QStringList{"Measured=18 KB", "System reports=—", "Difference=—"}));
    // The volume's used bytes: 50 KB in use, 30 KB to write, 20 KB kept for the system.
    const auto volume = [](const char* at, std::uint64_t size, std::uint64_t used, std::uint64_t available) {
        // The second figure is the free space, size less used. With 100, 50 and 30 KB, 50 KB are
        // free but just 30 can be written, so used must come out as 50 and not as 100 − 30 = 70.
        return model::DiskInfo(platform::diskFigures({size, size - used, available, 1}), "Disk", at);
    };
    inspection.setVolume(volume("/", 100'000, 50'000, 30'000));
    EXPECT_EQ(labels(inspection.measuredFacts()),
              (QStringList{"Measured=18 KB", "System reports=50 KB", "Difference=32 KB"}));
    inspection.setVolume(volume("/", 100'000, 10'000, 90'000));
    // 10 KB less the 18 KB measured would be negative, so the difference is held at 0.
    EXPECT_EQ(labels(inspection.measuredFacts()),
              (QStringList{"Measured=18 KB", "System reports=10 KB", "Difference=0 B"}));
    // The volume measured before this scan's root, or not measured yet, is no answer.
    inspection.setVolume(volume("/home/u", 100'000, 50'000, 30'000));
    // The volume's figures are valid, but its path differs from the scan root, so they are treated
    // as not available.
    EXPECT_EQ(labels(inspection.measuredFacts()), (QStringList{"Measured=18 KB", "System reports=—", "Difference=—"}));
    inspection.setVolume(model::DiskInfo::notMeasured("/"));
    EXPECT_EQ(labels(inspection.measuredFacts()), (QStringList{"Measured=18 KB", "System reports=—", "Difference=—"}));
    // A matching volume is set again first, so that the block can only be hidden because of the
    // selected node.
    inspection.setVolume(volume("/", 100'000, 50'000, 30'000));
    inspection.setNode(f.ref(f.child("home")));
    EXPECT_FALSE(inspection.showsMeasured());

    EXPECT_EQ(measuredExplanation(0), "file system metadata and deleted files still held open.");
    // No count is mentioned for 0, and 1 takes the singular. The expected text for 1234 calls
    // formatCount itself, so it follows whatever grouping that function uses.
    EXPECT_EQ(measuredExplanation(1), "file system metadata and deleted files still held open, 1 unreadable folder.");
    EXPECT_EQ(measuredExplanation(1234), "file system metadata and deleted files still held open, "
                                             + QString::fromStdString(formatCount(1234)) + " unreadable folders.");
}

TEST(MapInspection, problemsAndTheKey)
{
    EXPECT_EQ(problemText(ScanProblem::permissionDenied()), "Permission denied — not counted in any total above");
    EXPECT_EQ(problemText(ScanProblem::timedOut()), "Stopped responding — skipped, so totals exclude it");
    EXPECT_EQ(problemText(ScanProblem::unreadable(5)), "Unreadable (errno 5) — skipped, so totals exclude it");

    // Ten kinds among the children: eight in the key, biggest totals first.
    testing::TreeBuilder b("/k");
    const char* names[] = {"a.mp4", "b.jpg", "c.mp3", "d.zip", "e.pdf", "f.cpp", "g.o", "h.iso", "i.dat"};
    // Sizes rise from 100 to 900, so i.dat leads and h.iso follows. The two smallest, a.mp4 with
    // 100 and sub with 5, are the ones that drop out.
    for (int i = 0; i < 9; ++i)
        b.file(names[i], 100 * (i + 1));
    b.file("sub/x.bin", 5);
    auto tree = b.finish();
    const auto kinds = kindBreakdown(b.root());
    // The count is asserted because the elements are indexed right after it.
    ASSERT_EQ(kinds.size(), 8u);
    EXPECT_EQ(kinds.front(), FileKind::other);
    EXPECT_EQ(kinds[1], FileKind::diskImage);
    EXPECT_TRUE(kindBreakdown(nullptr).empty());

    testing::TreeBuilder empty("/e");
    auto emptyTree = empty.finish();
    MapInspection inspection;
    inspection.setCurrentFolder(model::NodeRef(emptyTree, empty.root()));
    EXPECT_TRUE(inspection.keyKinds().isEmpty());

    testing::TreeBuilder locked("/l");
    locked.folder("secret");
    auto lockedTree = locked.finish();
    // secret is the only child, so index 0 is certain to be it.
    FileNode* secret = locked.root()->mutableChildren()[0];
    secret->setProblem(ScanProblem::permissionDenied());
    inspection.setNode(model::NodeRef(lockedTree, secret));
    EXPECT_EQ(inspection.problem(), "Permission denied — not counted in any total above");
}

} // namespace
} // namespace corvalinth::screens::understand::map

namespace {
// Counts the lines Qt needs for the text at this width. Breaks are allowed at any character,
// because a path has few natural places to break.
int linesOf(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    // The width has to be set before the next line is created, since it decides how much text this
    // line takes. Once the text is used up, createLine returns an invalid line and the loop ends.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines)
        line.setLineWidth(width);
    layout.endLayout();
    return lines;
}
} // namespace

TEST(MapInspection, pathKeepsItsEndInTwoLines)
{
    QFont font;
    // A size in pixels keeps the measurement independent of the screen's resolution.
    font.setPixelSize(11);
    const double width = 200;
    const QString shortPath = "~/Projects/photos";
    QString deepPath = "~";
    // Thirty folders make about 260 characters, far more than two lines of 200 pixels can hold.
    for (int i = 0; i < 30; ++i)
        deepPath += QStringLiteral("/folder%1").arg(i);
    deepPath += "/holiday \u00e9t\u00e9 \U0001F600.jpg"; // ends in an accent and a pair of surrogates

    struct Row {
        QString text;
        double width;
        bool cut;
    };
    // A width of 0 returns even the long path unchanged, and an empty text stays empty.
    const Row rows[] = {{shortPath, width, false}, {deepPath, width, true}, {deepPath, 0, false}, {"", width, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const QString shown =
            corvalinth::screens::understand::map::MapRules::headTruncated(row.text, font, row.width, 2);
        if (!row.cut) {
            EXPECT_EQ(shown, row.text);
            continue;
        }
        // The cut is marked by an ellipsis at the front. Without it the tail taken below would
        // lose a real character, so the test stops here.
        ASSERT_TRUE(shown.startsWith(QChar(0x2026)));
        const QString tail = shown.mid(1);
        EXPECT_TRUE(row.text.endsWith(tail));
        EXPECT_LE(linesOf(shown, font, row.width), 2);
        // The longest tail that fits: one more character would need a third line.
        const QString longer = QChar(0x2026) + row.text.right(tail.size() + 1);
        EXPECT_GT(linesOf(longer, font, row.width), 2);
        // The emoji takes two of those units, and both must survive together with the extension.
        EXPECT_TRUE(tail.endsWith(QString::fromUtf8("\U0001F600.jpg")));
    }
}
