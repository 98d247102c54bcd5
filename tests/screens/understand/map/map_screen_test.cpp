/*
 * Runs the storage map screen in a real window over a made-up home folder and checks that model,
 * canvas, inspector, list and accessibility agree. The fixture makes the model and tree, loads the
 * screen from inline QML and finds its canvas. Tests then act by mouse, by accessible action or
 * through the model, call settle so that queued work is done, and read the result back. Tiles are
 * looked up in the canvas's own cache, so clicks land where the layout really put them.
 */
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "screens/understand/map/map_canvas.h"
#include "screens/understand/map/map_rules.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/qt_support/qt_warnings.h"
#include "tests/support/test_home.h"
#include "tests/support/tree_builder.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include "tests/qt_support/cut_texts.h"

namespace corvalinth::screens::understand::map {
namespace {

// A home folder with the usual kinds of content, one folder the scan could
// not read, and a nested project.
std::shared_ptr<FileTree> homeTree(testing::TreeBuilder& b)
{
    const char* movies[] = {"Holiday 2024.mkv", "Wedding.mp4", "Lecture recording.mov", "Drone flight.mp4"};
    // The four sizes are 9, 4.5, 3 and 2.25 billion bytes, 18.75 in all, which makes Videos the
    // biggest folder and gives the "19 GB" expected of its accessible name.
    for (int i = 0; i < 4; ++i)
        b.file(std::string("Videos/") + movies[i], 9'000'000'000LL / (i + 1));
    for (int i = 0; i < 60; ++i)
        b.file("Pictures/2023/IMG_" + std::to_string(4000 + i) + ".jpg", 8'000'000 + i * 150'000);
    for (int i = 0; i < 40; ++i)
        b.file("Pictures/2024/IMG_" + std::to_string(7000 + i) + ".heic", 5'000'000 + i * 90'000);
    for (int i = 0; i < 30; ++i)
        b.file("Music/Album " + std::to_string(i / 10) + "/track" + std::to_string(i) + ".flac",
               40'000'000 + i * 1'000'000);
    b.file("Downloads/debian-12.iso", 3'900'000'000LL);
    b.file("Downloads/photos-backup.zip", 2'100'000'000LL);
    b.file("Downloads/installer.tar.gz", 600'000'000LL);
    for (int i = 0; i < 25; ++i)
        b.file("Documents/Report " + std::to_string(i) + ".pdf", 4'000'000 + i * 700'000);
    b.file("Documents/Taxes/2023.pdf", 30'000'000);
    for (int i = 0; i < 80; ++i)
        b.file("Projects/webapp/node_modules/pkg" + std::to_string(i) + "/index.js", 3'000'000 + i * 40'000);
    for (int i = 0; i < 20; ++i)
        b.file("Projects/webapp/src/module" + std::to_string(i) + ".ts", 80'000 + i * 1000);
    b.file("Projects/engine/build/engine.o", 700'000'000);
    b.folder("Private");
    auto tree = b.finish();
    for (FileNode* child : b.root()->mutableChildren())
        if (child->name() == "Private") {
            child->setProblem(ScanProblem::permissionDenied());
            // The folder has no children to sum, so its size is set by hand. Nothing carries that
            // up to the parent, which is why the root is sorted again and given the same 2.5
            // billion bytes after the loop.
            child->setSize(2'500'000'000LL);
        }
    b.root()->sortChildrenBySize();
    b.root()->setSize(b.root()->size() + 2'500'000'000LL);
    return tree;
}

// Gives each test its own model, tree, window and screen. A fatal failure in SetUp skips the test
// body but still runs TearDown, so the pointers start as null and deleting the screen is then
// harmless.
class MapScreen : public testing::TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The QML below is handed no model, so the model and its root are set up before the screen
        // is created.
        model = model::AppModel::make();
        tree = homeTree(builder);
        model->setScanRootPath("/home/u");
        model->setRoot(model::NodeRef(tree, builder.root()));
        corvalinth::testing::addProgramImportPath(engine);
        QQmlComponent component(&engine);
        component.setData("import Corvalinth.Understand\nStorageMapScreen {}", QUrl("qrc:/map_tests/Screen.qml"));
        // create() returns null when the QML does not load; the assertion then prints the
        // component's errors. The caller owns the object it returns.
        screen = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        window.resize(1160, 700);
        // This sets only the visual parent. Ownership stays with the test, hence the delete in
        // TearDown.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1160, 700));
        window.show();
        // Drawing and item layout depend on the window being exposed, so the tests wait for that
        // before they look for tiles.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        canvas = screen->findChild<MapCanvas*>("mapCanvas");
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override
    {
        // The screen goes first, while the model it shows, the engine and the window still exist.
        delete screen;
        model.reset();
        // The theme is shared by the whole process, so a look forced by one test would otherwise
        // carry over into the next.
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }
    void settle()
    {
        // Handling one event can queue others, such as a new layout followed by a repaint, so the
        // queue is emptied several times with short waits between.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    QImage shot(const QString& name)
    {
        settle();
        QImage image = window.grabWindow();
        // A check that does not stop the test, so the image is still saved for a look at the cut
        // text.
        EXPECT_EQ(corvalinth::testing::textsCutByRounding(window.contentItem()), QStringList()) << name.toStdString();
        // Beside the test program in the build tree, wherever it runs from.
        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(folder);
        image.save(folder + "/" + name + ".png");
        return image;
    }
    QString inspectorTitle() const
    {
        auto* title = screen->findChild<QObject*>("inspectorTitle");
        // A missing title gives an empty string, so the comparison fails with a message instead of
        // a crash.
        return title ? title->property("text").toString() : QString();
    }
    // Returns the first tile with that name, or null. The pointer leads into the cache's list, so
    // look the tile up again after anything that may cause a new layout.
    const treemap::Tile* tile(std::string_view name) const
    {
        for (const auto& t : canvas->cache().current())
            if (t.node->name() == name)
                return &t;
        return nullptr;
    }
    QPoint onScreen(const treemap::Tile& t) const
    {
        // The point is centred across the tile and 6 points above its bottom edge, in window
        // coordinates.
        return canvas->mapToScene(QPointF(t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height - 6)).toPoint();
    }

    // Any item below the screen by its objectName, delegates of repeaters included.
    QQuickItem* itemNamed(const QString& name, QQuickItem* from = nullptr) const
    {
        // The search covers what lies below the start item, depth first; the start item's own name
        // is not compared.
        QQuickItem* start = from ? from : screen;
        for (QQuickItem* child : start->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = itemNamed(name, child))
                return found;
        }
        return nullptr;
    }

    testing::TreeBuilder builder{"/home/u"};
    std::shared_ptr<FileTree> tree;
    std::unique_ptr<model::AppModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* screen = nullptr;
    // Part of the screen's object tree, so it is deleted along with the screen.
    MapCanvas* canvas = nullptr;
};

TEST_F(MapScreen, clickPinsAndTheInspectorFollows)
{
    EXPECT_EQ(inspectorTitle(), "u");
    const auto* videos = tile("Videos");
    ASSERT_NE(videos, nullptr);
    // Moves the point up by the height less 14, to about 8 points below the tile's top. That is
    // inside a container's header strip, so the click hits Videos and not a film drawn in it.
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      onScreen(*videos) - QPoint(0, static_cast<int>(videos->rect.height) - 14));
    settle();
    EXPECT_EQ(model->selectedNode().name(), "Videos");
    EXPECT_EQ(inspectorTitle(), "Videos");
    EXPECT_EQ(canvas->pinned().name(), "Videos");

    // A secondary click offers the menu for the pinned node, wherever it lands.
    auto* menu = screen->findChild<QObject*>("mapTileMenu");
    ASSERT_NE(menu, nullptr);
    const auto* downloads = tile("Downloads");
    ASSERT_NE(downloads, nullptr);
    QTest::mouseClick(&window, Qt::RightButton, {}, onScreen(*downloads));
    settle();
    EXPECT_TRUE(menu->property("opened").toBool());
    EXPECT_EQ(menu->property("path").toString(), "/home/u/Videos");
    // The menu is closed first so that the next click reaches the depth button and not an open
    // popup.
    QMetaObject::invokeMethod(menu, "close");
    settle();

    // The depth buttons write the model's depth, which the canvas follows.
    auto* depth3 = itemNamed("mapDepth3");
    ASSERT_NE(depth3, nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      depth3->mapToScene(QPointF(depth3->width() / 2, depth3->height() / 2)).toPoint());
    settle();
    EXPECT_EQ(model->settings().mapDepth(), 3);
    EXPECT_EQ(canvas->depth(), 3);

    // The canvas speaks for its tiles.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Storage map of u");
    ASSERT_GT(iface->childCount(), 5);
    EXPECT_TRUE(iface->child(0)->text(QAccessible::Name).startsWith("Videos, folder, 19 GB, "))
        << iface->child(0)->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(iface->child(0)->rect().isEmpty());

    // "Open" drills in through the model.
    iface->child(0)->actionInterface()->doAction("Open");
    settle();
    EXPECT_EQ(model->currentFolder().name(), "Videos");
    // Drilling in also drops the pin that the first click had put on Videos.
    EXPECT_TRUE(model->selectedNode().isNull());
}

// "Largest inside": a folder with children opens (the inspected folder
// first when the map does not show it); a file is pinned.
TEST_F(MapScreen, largestInsideOpensFoldersAndPinsFiles)
{
    const model::NodeRef root = model->root();
    auto childNamed = [&](const model::NodeRef& in, std::string_view name) {
        for (const FileNode* c : in->children())
            if (c->name() == name)
                return in.sibling(c);
        // A name that is not found gives a null reference, which the name checks further down
        // would catch.
        return model::NodeRef();
    };
    const model::NodeRef pictures = childNamed(root, "Pictures");
    const model::NodeRef year = childNamed(pictures, "2023");
    model->setSelectedNode(pictures);
    // The map still shows the root here, so both Pictures and 2023 must be added to the drill
    // path. 2023 is the larger year, with 745.5 million bytes against 270.2 million.
    MapRules::openLargestChild(pictures, year);
    EXPECT_EQ(model->currentFolder().name(), "2023");
    ASSERT_EQ(model->drillPath().size(), 2u);
    EXPECT_EQ(model->drillPath()[0].name(), "Pictures");
    EXPECT_TRUE(model->selectedNode().isNull());

    // Children are sorted biggest first and the sizes grow with the number, so this is
    // IMG_4059.jpg with 16,850,000 bytes.
    const model::NodeRef photo = model::NodeRef(year.tree(), year->children()[0]);
    MapRules::openLargestChild(year, photo);
    EXPECT_EQ(model->selectedNode(), photo);
    EXPECT_EQ(model->currentFolder().name(), "2023");
}

TEST_F(MapScreen, listModeRanksTheBiggestFiles)
{
    auto* list = itemNamed("mapModeList");
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint());
    settle();
    auto* view = itemNamed("mapList");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The tree holds 264 files, so a count of 200 shows that the list stops at a limit.
    EXPECT_EQ(view->property("count").toInt(), 200);
    shot("storage-map-list-light");
}

// Screenshots at each depth in both looks, with a folder pinned.
TEST_F(MapScreen, rendersAtEachDepthInBothLooks)
{
    for (kit::Look look : {kit::Look::light, kit::Look::dark}) {
        kit::Theme::instance()->appearance().forceLook(look);
        for (int depth = 1; depth <= 3; ++depth) {
            model->settings().setMapDepth(depth);
            settle();
            // Looked up afresh on each pass, because a change of depth replaces the tiles.
            const auto* pictures = tile("Pictures");
            ASSERT_NE(pictures, nullptr);
            model->setSelectedNode(model::NodeRef(tree, pictures->node));
            const QImage image =
                shot(QString("storage-map-depth%1-%2").arg(depth).arg(look == kit::Look::dark ? "dark" : "light"));
            EXPECT_EQ(inspectorTitle(), "Pictures");
            // The canvas area is drawn, not empty.
            const QPoint inside = onScreen(*tile("Videos"));
            EXPECT_NE(image.pixelColor(inside), kit::Theme::instance()->deepBackground());
        }
    }
}

} // namespace
} // namespace corvalinth::screens::understand::map
