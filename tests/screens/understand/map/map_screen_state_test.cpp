/*
 * Checks the state object behind the storage map screen directly, without a window. The tests
 * cover which node is inspected, how the list rows follow folder, lenses and row hover, and the
 * fixed texts and widths. The list stays idle until recomputeListRows runs once; from then on the
 * folder and lens setters refresh it themselves.
 */
#include "screens/understand/map/map_screen_state.h"
#include "tests/support/tree_builder.h"

#include "storage/tree/file_tree.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::map {
namespace {

TEST(MapScreenState, inspectedNodeIsThePinThenTheHoverThenTheFolder)
{
    testing::TreeBuilder b("/home/u");
    b.file("a.bin", 10);
    b.file("b.bin", 5);
    auto tree = b.finish();
    const model::NodeRef folder(tree, b.root()), a(tree, b.root()->children()[0]), bb(tree, b.root()->children()[1]);
    MapScreenState state;
    EXPECT_TRUE(state.inspectedNode().isNull());
    state.setCurrentFolder(folder);
    EXPECT_EQ(state.inspectedNode(), folder);
    state.setHovered(a);
    EXPECT_EQ(state.inspectedNode(), a);
    state.setPinned(bb);
    EXPECT_EQ(state.inspectedNode(), bb);
    state.setHovered(model::NodeRef());
    EXPECT_EQ(state.inspectedNode(), bb);
}

TEST(MapScreenState, listRowsFollowTheFolderAndTheLenses)
{
    testing::TreeBuilder b("/home/u");
    b.file("clip.mp4", 300);
    b.file("docs/report.pdf", 200);
    b.file("docs/old.zip", 100);
    auto tree = b.finish();
    const model::NodeRef root(tree, b.root());
    // Both children total 300 bytes, so their order is a tie; the assertion below makes sure index
    // 1 is the folder before anything relies on it.
    const model::NodeRef docs(tree, b.root()->children()[1]);
    ASSERT_EQ(docs.name(), "docs");
    MapScreenState state;
    QSignalSpy changes(&state, &MapScreenState::listRowsChanged);
    state.setCurrentFolder(root); // the initial value: nothing recomputed
    EXPECT_EQ(changes.size(), 0);
    state.recomputeListRows(); // as the screen comes into view
    // The rows are files from below the folder at any level: clip.mp4 and the two inside docs.
    EXPECT_EQ(state.listRowCount(), 3);
    EXPECT_EQ(state.rows().rows()[0].name(), "clip.mp4");
    state.setCurrentFolder(docs);
    EXPECT_EQ(state.listRowCount(), 2);
    state.setLenses({"archives"});
    // Only old.zip passes the lens, and it gets rank 1 although report.pdf is bigger: ranks count
    // within the filtered rows.
    ASSERT_EQ(state.listRowCount(), 1);
    EXPECT_EQ(state.rows().data(state.rows().index(0), MapListRowsModel::RankRole).toInt(), 1);
    state.setLenses({"diskImages"});
    EXPECT_EQ(state.listRowCount(), 0);

    // Row hover: leaving clears only the row still held.
    state.enterListRow("/a");
    // The next row can be entered before the previous one reports its leave, so the late leave of
    // /a must not wipe /b.
    state.enterListRow("/b");
    state.leaveListRow("/a");
    EXPECT_EQ(state.listHovered(), "/b");
    state.leaveListRow("/b");
    EXPECT_TRUE(state.listHovered().isEmpty());

    // A row is known by its path's bytes, and hover changes only its own row.
    testing::TreeBuilder named("/home/u/docs");
    // The lone byte e9 is not valid UTF-8, so a path decoded to text and back would no longer
    // match this row.
    named.file("caf\xe9.zip", 50);
    named.file("plain.zip", 40);
    auto namedTree = named.finish();
    state.setCurrentFolder(model::NodeRef(namedTree, named.root()));
    state.setLenses({});
    ASSERT_EQ(state.listRowCount(), 2);
    const auto& model = state.rows();
    const int odd = model.rows()[1].name() == "caf\xe9.zip" ? 1 : 0;
    ASSERT_EQ(model.rows()[odd].name(), "caf\xe9.zip");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    state.enterListRow(QByteArray("/home/u/docs/caf\xe9.zip"));
    EXPECT_TRUE(model.data(model.index(odd), MapListRowsModel::HoveredRole).toBool());
    EXPECT_FALSE(model.data(model.index(1 - odd), MapListRowsModel::HoveredRole).toBool());
    // No row was hovered before this, so one signal is enough; a second would mean that an
    // unrelated row was refreshed.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), odd);
    EXPECT_EQ(model.data(model.index(odd), MapListRowsModel::PathRole).toByteArray(),
              QByteArray("/home/u/docs/caf\xe9.zip"));
}

TEST(MapScreenState, headerRules)
{
    struct Width {
        double body, inspector;
    };
    // The expected values fit 30% of the body width held between 272 and 324: 906 gives 271.8 and
    // is raised to 272, 1000 gives 300, and 1080 reaches the upper limit.
    for (const Width& w : {Width{600, 272}, Width{906, 272}, Width{1000, 300}, Width{1080, 324}, Width{2000, 324}})
        EXPECT_DOUBLE_EQ(MapScreenState::inspectorWidth(w.body), w.inspector) << w.body;
    EXPECT_EQ(MapScreenState::depthHelp(1), "Draw 1 level inside each folder");
    EXPECT_EQ(MapScreenState::depthHelp(3), "Draw 3 levels inside each folder");
    EXPECT_EQ(MapScreenState::rootCrumbTitle("/"), "/");
    EXPECT_EQ(MapScreenState::rootCrumbTitle("/home/u/"), "u");
    EXPECT_EQ(MapScreenState::canvasLabel(model::NodeRef()), "Storage map of nothing");
    MapScreenState state;
    EXPECT_EQ(state.headerHint(), "Right-click a tile for options");
    state.setShowsList(true);
    EXPECT_EQ(state.headerHint(), "Right-click a row for options");
}

} // namespace
} // namespace corvalinth::screens::understand::map
