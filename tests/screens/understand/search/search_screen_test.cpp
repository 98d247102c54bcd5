/*
 * Tests the search screen at two levels: its state object directly against the model, and the real
 * QML in a window. The state objects are given no model, yet they follow the one the fixture
 * makes, so that model has to exist first. Trees are small and built in memory; loading one starts
 * a walk for its largest files whose result arrives later through the event loop. The tests
 * therefore wait for a state to be reached, then spin a little longer where something late could
 * still change it or the view has to catch up.
 */
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "screens/understand/search/search_rules.h"
#include "screens/understand/search/search_screen_state.h"
#include "tests/model/model_test_support.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/tree_builder.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/qt_support/cut_texts.h"

using namespace corvalinth;
using namespace corvalinth::screens::understand;
using corvalinth::testing::TreeBuilder;
using corvalinth::testing::waitUntil;

namespace {

// Keeps the owner beside a plain pointer into it. homeTree()'s builder is gone when this is used,
// so root must not be kept without tree.
struct LoadedTree {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
};

// The file named by the caller gets 40 GB, more than any other in the tree, so it belongs first
// among the largest files. Two trees built with different names can then be told apart by their
// first row.
LoadedTree homeTree(const std::string& biggest)
{
    TreeBuilder b("/home/u");
    b.file("Videos/" + biggest, 40'000'000'000);
    b.file("Videos/clip.mov", 10'000'000'000);
    b.file("Documents/thesis.pdf", 30'000'000);
    b.file("Projects/site/node_modules/pkg/index.js", 20'000);
    b.file("backup.zip", 20'000'000'000);
    LoadedTree t;
    t.tree = b.finish();
    t.root = b.root();
    return t;
}

// An item below `from` by its objectName, repeaters' delegates included.
QQuickItem* itemNamed(QQuickItem* from, const QString& name)
{
    // Goes by visual parents, depth first, and returns the first match, so a name should be unique
    // below `from`.
    for (QQuickItem* child : from->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// An empty list gives an empty name, so a missing result shows up as a failed comparison instead
// of reading first() of nothing.
QString firstLargestName(const search::SearchScreenState& state)
{
    const QVariantList hits = state.hits();
    return hits.isEmpty() ? QString() : hits.first().value<model::SearchHitRecord>().name();
}

// Makes the model for each test before the test body creates any state or screen that looks for
// it.
class SearchScreenTest : public corvalinth::testing::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        model_ = model::AppModel::make();
    }
    void TearDown() override
    {
        // The theme is shared by the whole process, so a look forced by one test must not reach
        // the next. The base class is torn down last, the reverse of SetUp().
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        model_.reset();
        TempHomeTest::TearDown();
    }
    void load(const LoadedTree& t) { model_->setRoot(model::NodeRef(t.tree, t.root)); }
    std::unique_ptr<model::AppModel> model_;
};

} // namespace

TEST_F(SearchScreenTest, LargestFilesFollowTheLoadedTreeAndALateWalkIsDropped)
{
    search::SearchScreenState state;
    EXPECT_EQ(state.contentKind(), QStringLiteral("empty"));
    EXPECT_EQ(state.title(), QStringLiteral("Searching your home folder"));

    const LoadedTree first = homeTree("first.mp4");
    const LoadedTree second = homeTree("second.mp4");
    load(first);
    load(second); // the walk over the first tree may come back after this
    ASSERT_TRUE(waitUntil([&] { return !state.walking(); }));
    // walking() can be false before a leftover answer for the first tree has been delivered. The
    // extra time gives it the chance to arrive, so that a wrongly accepted one would show as
    // "first.mp4".
    corvalinth::testing::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(state.contentKind(), QStringLiteral("largest"));
    EXPECT_EQ(firstLargestName(state), QStringLiteral("second.mp4"));

    // No wait follows: dropping the tree has to empty the list at once, not when some later walk
    // ends.
    model_->setRoot(model::NodeRef());
    EXPECT_EQ(state.contentKind(), QStringLiteral("empty"));
    EXPECT_TRUE(state.hits().isEmpty());
}

TEST_F(SearchScreenTest, ChipsWriteTheModelsQueryAndTheFolderChipTogglesTheScope)
{
    search::SearchScreenState state;
    state.setQueryText(QStringLiteral("beach"));
    // The second argument is the state of the chip when it was clicked: false means it was off, so
    // the click turns it on.
    state.clickChip(static_cast<int>(search::ChipId::over1GB), false);
    EXPECT_EQ(model_->search().query().text, "beach");
    EXPECT_EQ(model_->search().query().minimumSize, 1'000'000'000);
    state.clickChip(static_cast<int>(search::ChipId::inFolder), false);
    EXPECT_TRUE(model_->search().inCurrentFolder());
    // The scope is held next to the query, and switching it leaves the size set by the earlier
    // chip alone.
    EXPECT_EQ(model_->search().query().minimumSize, 1'000'000'000);
}

TEST_F(SearchScreenTest, AChipToggledFromTheKeyboardKeepsTheFocusAndItsRow)
{
    QQmlEngine engine;
    corvalinth::testing::addProgramImportPath(engine);
    QQmlComponent component(&engine);
    component.setData("import Corvalinth.Understand\nSearchScreen {}", QUrl(QStringLiteral("qrc:/t/Search.qml")));
    // Declared after the engine and so destroyed before it: QML objects should not outlive the
    // engine that made them.
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* screen = qobject_cast<QQuickItem*>(made.get());
    QQuickWindow window;
    window.resize(900, 640);
    screen->setParentItem(window.contentItem());
    screen->setSize(QSizeF(900, 640));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* state = screen->findChild<search::SearchScreenState*>();
    ASSERT_NE(state, nullptr);

    // The chip's object name ends in the number of its ChipId, so it does not depend on the label
    // or the position.
    const QString name = QStringLiteral("searchChip:%1").arg(static_cast<int>(search::ChipId::media));
    QQuickItem* chip = itemNamed(screen, name);
    ASSERT_NE(chip, nullptr);
    // The spies start once the screen is up, so they count what the toggles cause and not the
    // first filling of the model.
    QSignalSpy reset(state->chips(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(state->chips(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(state->chips(), &QAbstractItemModel::dataChanged);
    chip->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chip->hasActiveFocus());
    // Two presses of Space on the same chip: the first turns Media on, the second off again. The
    // loop value is the state expected after each press.
    for (bool on : {true, false}) {
        QTest::keyClick(&window, Qt::Key_Space);
        corvalinth::testing::spinFor(std::chrono::milliseconds(50));
        EXPECT_EQ(itemNamed(screen, name), chip) << "the same chip, not a rebuilt one";
        EXPECT_TRUE(chip->hasActiveFocus());
        EXPECT_EQ(chip->property("isOn").toBool(), on);
    }
    // A reset or removed rows would make the view destroy its delegates, and the focused chip with
    // them. The model has to report a toggle as changed data, here 2 signals for 2 presses.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 2) << "one change of the one chip per toggle";
}

TEST_F(SearchScreenTest, TheScreenLoadsAndShowsTheLargestFilesInBothLooks)
{
    const LoadedTree t = homeTree("holiday.mp4");
    load(t);
    for (const auto& [look, name] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
        // The look is forced before the screen is created, and each look gets its own engine and
        // window, so nothing carries over from the pass before.
        kit::Theme::instance()->appearance().forceLook(look);
        QQmlEngine engine;
        corvalinth::testing::addProgramImportPath(engine);
        QQmlComponent component(&engine);
        component.setData("import Corvalinth.Understand\nSearchScreen {}", QUrl(QStringLiteral("qrc:/t/Search.qml")));
        std::unique_ptr<QObject> made(component.create());
        ASSERT_TRUE(made) << component.errorString().toStdString();
        auto* screen = qobject_cast<QQuickItem*>(made.get());
        QQuickWindow window;
        window.resize(900, 640);
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(900, 640));
        window.show();
        auto* state = screen->findChild<search::SearchScreenState*>();
        ASSERT_NE(state, nullptr);
        // The tree was loaded before this screen existed, so its state has to pick up the present
        // tree by itself, without a change to announce it.
        ASSERT_TRUE(waitUntil([&] { return state->contentKind() == QLatin1String("largest"); }));
        corvalinth::testing::spinFor(std::chrono::milliseconds(100));
        const QImage shot = window.grabWindow();
        EXPECT_EQ(corvalinth::testing::textsCutByRounding(window.contentItem()), QStringList());
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/search-largest-%1.png").arg(QLatin1String(name))));
    }
}
