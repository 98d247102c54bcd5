// Moving through the tree on the storage map.
#include "tests/model/model_test_support.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

// Drives drill, drillBack and showOnMap over a small tree built in memory, and checks the drill
// path, the selected node and the signals that follow. SetUp hands the tree to a fresh model, so
// each test starts at the root with nothing drilled. The helpers at() and drilled() translate
// between paths and handles, which lets expectations be written as plain paths. Later tests cover
// a handle from a second tree, the map filters and a model without a root.
class MapNavigationTest : public ModelTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the model that setRoot is called on below.
        ModelTest::SetUp();
        TreeBuilder b("/srv");
        b.file("a/b/c/deep.bin", 4000);
        b.file("a/b/near.bin", 3000);
        b.file("x/y.bin", 2000);
        b.folder("empty");
        b.finish();
        // The builder ends with this function, while the model goes on using the tree through this
        // handle.
        model->setRoot(NodeRef(b.tree(), b.root()));
    }
    // Resolves against the model's current root, so it needs a root to be set.
    NodeRef at(const std::string& path) { return model->root().sibling(model->root()->find(path)); }
    std::vector<std::string> drilled()
    {
        // The root is not part of the drill path: an empty list means the map shows the root
        // itself.
        std::vector<std::string> out;
        for (const auto& n : model->drillPath())
            out.push_back(n->path());
        return out;
    }
};

TEST_F(MapNavigationTest, DrillingOpensFoldersAndSelectsEverythingElse)
{
    model->drill(at("/srv/a"));
    EXPECT_EQ(drilled(), std::vector<std::string>{"/srv/a"});
    EXPECT_EQ(model->currentFolder(), at("/srv/a"));

    // Created after the first drill, so it counts only what the repeated one emits.
    QSignalSpy pathSpy(model.get(), &AppModel::drillPathChanged);
    model->drill(at("/srv/a")); // already shown
    EXPECT_EQ(pathSpy.count(), 0);

    // A folder without children is selected like a file, and the path stays at /srv/a.
    model->drill(at("/srv/empty"));
    EXPECT_EQ(model->selectedNode(), at("/srv/empty"));
    model->drill(at("/srv/x/y.bin"));
    EXPECT_EQ(model->selectedNode(), at("/srv/x/y.bin"));
    EXPECT_EQ(drilled(), std::vector<std::string>{"/srv/a"});
}

TEST_F(MapNavigationTest, DrillingDeeperThanOneLevelBringsTheFoldersBetween)
{
    const struct {
        const char* from; // empty: the root
        const char* into;
        std::vector<std::string> expected;
    } cases[] = {
        {"", "/srv/a/b/c", {"/srv/a", "/srv/a/b", "/srv/a/b/c"}},
        {"/srv/a", "/srv/a/b/c", {"/srv/a", "/srv/a/b", "/srv/a/b/c"}},
        {"/srv/a/b", "/srv/x", {"/srv/x"}}, // elsewhere: the chain from the root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.into);
        // The rows share one model; going back to the root keeps one row's path out of the next.
        model->drillBack(-1);
        if (*c.from)
            model->showOnMap(std::string(c.from));
        model->drill(at(c.into));
        EXPECT_EQ(drilled(), c.expected);
        // showOnMap selected the starting folder in the later rows, so a null selection shows that
        // drilling clears it.
        EXPECT_TRUE(model->selectedNode().isNull());
    }
}

TEST_F(MapNavigationTest, DrillBackKeepsThePathUpToTheIndex)
{
    // The index is the last folder kept: 1 keeps two of the three, -1 keeps none, and 9, past the
    // end, keeps them all.
    const struct {
        int index;
        std::vector<std::string> expected;
    } cases[] = {
        {-1, {}},
        {0, {"/srv/a"}},
        {1, {"/srv/a", "/srv/a/b"}},
        {2, {"/srv/a", "/srv/a/b", "/srv/a/b/c"}},
        {9, {"/srv/a", "/srv/a/b", "/srv/a/b/c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Rebuilds the full three-folder path for each row, since the previous drillBack may have
        // shortened it.
        model->showOnMap("/srv/a/b/c/deep.bin");
        const NodeRef pinned = model->selectedNode();
        model->drillBack(c.index);
        EXPECT_EQ(drilled(), c.expected);
        EXPECT_EQ(model->selectedNode(), pinned);
    }
}

TEST_F(MapNavigationTest, ShowOnMapOpensTheFolderPinsTheNodeAndSwitchesPane)
{
    EXPECT_TRUE(model->showOnMap("/srv/a/b/near.bin"));
    EXPECT_EQ(drilled(), (std::vector<std::string>{"/srv/a", "/srv/a/b"}));
    EXPECT_EQ(model->selectedNode(), at("/srv/a/b/near.bin"));
    EXPECT_EQ(model->pane(), Pane::Treemap);

    EXPECT_TRUE(model->showOnMap("/srv"));
    EXPECT_TRUE(model->drillPath().empty());
    EXPECT_EQ(model->selectedNode(), model->root());

    QSignalSpy pathSpy(model.get(), &AppModel::drillPathChanged);
    // One path lies outside the root, the other inside it but not in the tree; neither may move
    // the map.
    EXPECT_FALSE(model->showOnMap("/elsewhere/file"));
    EXPECT_FALSE(model->showOnMap("/srv/a/missing"));
    EXPECT_EQ(pathSpy.count(), 0);
    model->setRoot(NodeRef());
    EXPECT_FALSE(model->showOnMap("/srv/a"));
}

TEST_F(MapNavigationTest, AHandleFromAnotherTreeDrillsNowhere)
{
    // Both trees contain /srv/a, so a comparison by path alone would wrongly let this handle
    // through.
    TreeBuilder other("/srv");
    other.file("a/z.bin", 10);
    other.finish();
    model->drill(NodeRef(other.tree(), other.root()->find("/srv/a")));
    EXPECT_TRUE(model->drillPath().empty());
    EXPECT_TRUE(model->selectedNode().isNull());
}

TEST_F(MapNavigationTest, TogglingALensTwiceRestoresTheSetAndNotifiesTwice)
{
    QSignalSpy spy(model.get(), &AppModel::mapFiltersChanged);
    model->toggleMapFilter(MapFilter::caches);
    EXPECT_TRUE(model->mapFilters().contains(MapFilter::caches));
    model->toggleMapFilter(MapFilter::caches);
    EXPECT_TRUE(model->mapFilters().empty());
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(MapNavigationTest, WithoutATreeThereAreNoArrivalFolders)
{
    // Filled by hand first, so that an empty list at the end means it was cleared.
    model->history().setArrivalFolders({{"/a", "a", 1, 1}});
    model->setRoot(NodeRef());
    model->history().refreshArrivalFolders();
    EXPECT_TRUE(model->history().arrivalFolders().empty());
}

} // namespace
