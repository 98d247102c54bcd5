/*
 * Drives a MapCanvas as a user would, with mouse events in a shown window, and as a screen reader
 * would, through its accessible interface. Pointer tests need tile positions, so a frame is
 * grabbed first and the positions are then read from the canvas's own cache. Signal spies record
 * what the canvas asks for, and a counter of base layer repaints shows which changes are costly.
 * The accessibility tests work without a window.
 */
#include "screens/understand/map/map_canvas.h"
#include "tests/screens/understand/map/map_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::screens::understand::map {
namespace {

using testing::tileNamed;

// Sets up the canvas in the order the tests depend on: size, folder, window exposed, first frame.
// Tiles are looked up in the cache's current list, so that first frame has to come before any
// lookup.
struct ShownCanvas {
    QQuickWindow window;
    MapCanvas* canvas = nullptr;
    testing::MapFixture fixture = testing::mapFixture();

    ShownCanvas()
    {
        window.resize(800, 500);
        canvas = new MapCanvas(window.contentItem());
        canvas->setSize(QSizeF(800, 500));
        canvas->setFolder(model::NodeRef(fixture.tree, fixture.root));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.grabWindow(); // lays out and paints once
    }
    // Takes the first tile with this name in list order, so the names in the fixture have to be
    // unique across levels.
    const treemap::Tile& tile(std::string_view name)
    {
        const auto* t = tileNamed(canvas->cache().current(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // The canvas sits at the window's origin and has its size, so canvas coordinates serve
    // directly as window coordinates for the mouse events.
    QPoint centreOf(std::string_view name)
    {
        const auto& r = tile(name).rect;
        return QPoint(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    }
};

TEST(MapCanvas, hoverRepaintsOnlyTheOverlay)
{
    ShownCanvas shown;
    // The frame grabbed during setup accounts for the one repaint; later counts are compared with
    // this value.
    const int repaints = shown.canvas->baseLayerRepaints();
    EXPECT_EQ(repaints, 1);
    QTest::mouseMove(&shown.window, shown.centreOf("big.mp4"));
    // A second move within the same tile must leave the hover as it is.
    QTest::mouseMove(&shown.window, shown.centreOf("big.mp4") + QPoint(1, 1));
    EXPECT_EQ(shown.canvas->hovered().name(), "big.mp4");
    // Kept for the ring check further down, since the moves that follow take the hover to other
    // tiles first.
    const QImage hovered = shown.window.grabWindow();
    for (const char* name : {"backup.zip", "Videos", "trip.mp4", "notes.txt", "big.mp4"})
        QTest::mouseMove(&shown.window, shown.centreOf(name));
    // A frame has to be drawn before the counter is read, otherwise a repaint that is merely
    // pending would go unnoticed.
    shown.window.grabWindow();
    EXPECT_EQ(shown.canvas->baseLayerRepaints(), repaints);

    // The hover ring sits half a point outside the tile, in the accent.
    const auto& r = shown.tile("big.mp4").rect;
    // Samples just left of the tile's edge at half its height. Only green and blue are compared,
    // with their differences added up and 60 allowed in total.
    const QColor ring = hovered.pixelColor(static_cast<int>(r.x - 0.5), static_cast<int>(r.y + r.height / 2));
    const QColor accent = shown.canvas->style().accent;
    EXPECT_LE(std::abs(ring.green() - accent.green()) + std::abs(ring.blue() - accent.blue()), 60)
        << ring.name().toStdString();

    // A hovered folder lightens its own header strip but not the tiles
    // nested in it: the fill lies under its children.
    shown.canvas->hoverAt(std::nullopt);
    // The picture without a hover is the baseline for both comparisons below.
    const QImage plain = shown.window.grabWindow();
    const auto& videos = shown.tile("Videos").rect;
    ASSERT_TRUE(shown.tile("Videos").isContainer);
    // Nested tiles begin 19 points below a container's top edge, so 8 points down is inside the
    // header strip and hits the folder itself.
    QTest::mouseMove(&shown.window,
                     QPoint(static_cast<int>(videos.x + videos.width / 2), static_cast<int>(videos.y + 8)));
    ASSERT_EQ(shown.canvas->hovered().name(), "Videos");
    const QImage folderHovered = shown.window.grabWindow();
    const QPoint header(static_cast<int>(videos.x + videos.width / 2), static_cast<int>(videos.y + 8));
    EXPECT_GT(folderHovered.pixelColor(header).lightness(), plain.pixelColor(header).lightness());
    for (const char* child : {"trip.mp4", "clip.mov", "poster.jpg"}) {
        const QPoint inside = shown.centreOf(child);
        // Exact equality is required here, unlike the ring check: a hover fill drawn over the
        // children would change these pixels.
        EXPECT_EQ(folderHovered.pixelColor(inside), plain.pixelColor(inside)) << child;
    }

    // Leaving the canvas clears the hover; so does hiding it.
    shown.canvas->hoverAt(std::nullopt);
    EXPECT_TRUE(shown.canvas->hovered().isNull());
    QTest::mouseMove(&shown.window, shown.centreOf("backup.zip"));
    EXPECT_EQ(shown.canvas->hovered().name(), "backup.zip");
    // The pointer has not moved, so it is the hiding that must drop the hover.
    shown.canvas->setVisible(false);
    EXPECT_TRUE(shown.canvas->hovered().isNull());
    shown.canvas->setVisible(true);

    // A lens or a pin redraws the base once each.
    shown.canvas->setLenses({QStringLiteral("media")});
    shown.window.grabWindow();
    // The node is fetched through the canvas's own hit test. A frame is grabbed after the lens and
    // again after the pin, so the two changes cannot be merged into one repaint.
    shown.canvas->setPinned(shown.canvas->nodeAt(shown.centreOf("big.mp4").x(), shown.centreOf("big.mp4").y()));
    shown.window.grabWindow();
    EXPECT_EQ(shown.canvas->baseLayerRepaints(), repaints + 2);
    EXPECT_EQ(shown.canvas->menuTarget().name(), "big.mp4");
}

TEST(MapCanvas, clicksAskToPinTheInnermostTileOrNothing)
{
    ShownCanvas shown;
    QSignalSpy pins(shown.canvas, &MapCanvas::pinRequested);
    // This point lies in both Videos and the nested trip.mp4; the request must name the inner one.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, shown.centreOf("trip.mp4"));
    const auto& videos = shown.tile("Videos").rect;
    QTest::mouseClick(&shown.window, Qt::LeftButton, {},
                      QPoint(static_cast<int>(videos.x + 10), static_cast<int>(videos.y + 8)));
    // Tiles are inset by 1.75 points, so the point 1, 1 belongs to none. The click still sends a
    // request, with a null node.
    QTest::mouseClick(&shown.window, Qt::LeftButton, {}, QPoint(1, 1)); // the gap at the corner
    ASSERT_EQ(pins.size(), 3);
    EXPECT_EQ(pins[0][0].value<model::NodeRef>().name(), "trip.mp4");
    EXPECT_EQ(pins[1][0].value<model::NodeRef>().name(), "Videos");
    EXPECT_TRUE(pins[2][0].value<model::NodeRef>().isNull());

    // A secondary click asks for the menu; with a pin it acts on the pin.
    QSignalSpy menus(shown.canvas, &MapCanvas::contextMenuRequested);
    // The test sets the pin itself, from the first request. The right click then lands on
    // backup.zip, yet the menu target stays with the pinned file.
    shown.canvas->setPinned(pins[0][0].value<model::NodeRef>());
    QTest::mouseClick(&shown.window, Qt::RightButton, {}, shown.centreOf("backup.zip"));
    EXPECT_EQ(menus.size(), 1);
    EXPECT_EQ(shown.canvas->menuTarget().name(), "trip.mp4");
}

// Covers the state before a folder is set: the label says nothing, there are no child elements,
// the base layer is a null image and a hit test finds no node.
TEST(MapCanvas, withoutAFolderItDrawsNothing)
{
    MapCanvas canvas;
    EXPECT_EQ(canvas.accessibleLabel(), "Storage map of nothing");
    EXPECT_EQ(canvas.accessibleChildCount(), 0);
    EXPECT_TRUE(canvas.renderBaseLayer(1).isNull());
    EXPECT_TRUE(canvas.nodeAt(5, 5).isNull());
}

// Thirty children: twenty-five elements, the biggest, each a button whose
// name describes it and whose actions pin it and open it.
TEST(MapCanvasAccessibility, topLevelTilesAsElements)
{
    testing::TreeBuilder b("/home");
    b.file("Movies/film.mkv", 12'000'000'000);
    // Subtracting the index makes the sizes distinct, so file0 is certain to be the first file
    // after Movies. The total is about 32.3 GB, which makes Movies 37 percent and file0 2 percent.
    for (int i = 0; i < 29; ++i)
        b.file("file" + std::to_string(i) + ".pdf", 700'000'000 - i);
    auto tree = b.finish();
    MapCanvas canvas;
    canvas.setSize(QSizeF(600, 400));
    canvas.setFolder(model::NodeRef(tree, b.root()));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&canvas);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), "Storage map of home");
    ASSERT_EQ(iface->childCount(), 25);
    QAccessibleInterface* movies = iface->child(0);
    ASSERT_NE(movies, nullptr);
    EXPECT_EQ(movies->role(), QAccessible::Button);
    EXPECT_EQ(movies->text(QAccessible::Name), "Movies, folder, 12 GB, 37 percent of home");
    EXPECT_EQ(movies->text(QAccessible::Description), "Selects this folder. Use the actions to open it.");
    // Parent and index must lead back to where the child came from, since assistive tools walk the
    // tree in both directions.
    EXPECT_EQ(movies->parent(), iface);
    EXPECT_EQ(iface->indexOfChild(movies), 0);
    QAccessibleInterface* file = iface->child(1);
    EXPECT_EQ(file->text(QAccessible::Name), "file0.pdf, document, 700 MB, 2 percent of home");
    EXPECT_EQ(file->text(QAccessible::Description), "Selects this file.");
    // The first index past the limit gives null, although the folder has 30 children.
    EXPECT_EQ(iface->child(25), nullptr);

    QSignalSpy pins(&canvas, &MapCanvas::pinRequested);
    QSignalSpy drills(&canvas, &MapCanvas::drillRequested);
    QSignalSpy reveals(&canvas, &MapCanvas::revealRequested);
    auto* folderActions = movies->actionInterface();
    auto* fileActions = file->actionInterface();
    // Both pointers are used below, so the test stops here if either is missing.
    ASSERT_TRUE(folderActions && fileActions);
    EXPECT_EQ(folderActions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), "Open"}));
    EXPECT_EQ(fileActions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), "Show in Folder"}));
    // Press asks for a pin, Open for a drill and Show in Folder for a reveal. Each spy must hold
    // exactly one signal afterwards, so no action may set off a second request.
    folderActions->doAction(QAccessibleActionInterface::pressAction());
    folderActions->doAction("Open");
    fileActions->doAction("Show in Folder");
    ASSERT_EQ(pins.size(), 1);
    EXPECT_EQ(pins[0][0].value<model::NodeRef>().name(), "Movies");
    ASSERT_EQ(drills.size(), 1);
    EXPECT_EQ(drills[0][0].value<model::NodeRef>().name(), "Movies");
    ASSERT_EQ(reveals.size(), 1);
    EXPECT_EQ(reveals[0][0].value<model::NodeRef>().name(), "file0.pdf");
}

// The canvas is given no size here and still offers both children, so the elements do not wait for
// tiles to be laid out.
TEST(MapCanvasAccessibility, openOnAFolderWithoutChildrenReveals)
{
    testing::TreeBuilder b("/data");
    b.folder("empty");
    b.file("x.bin", 0);
    auto tree = b.finish();
    MapCanvas canvas;
    canvas.setFolder(model::NodeRef(tree, b.root()));
    QSignalSpy drills(&canvas, &MapCanvas::drillRequested);
    QSignalSpy reveals(&canvas, &MapCanvas::revealRequested);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&canvas);
    ASSERT_EQ(iface->childCount(), 2);
    // The folder's size is 0: its share is unknown.
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), "empty, folder, 0 B, unknown share of data");
    // There is nothing to show inside an empty folder, so the same action name leads to a reveal
    // instead of a drill.
    iface->child(0)->actionInterface()->doAction("Open");
    EXPECT_EQ(drills.size(), 0);
    EXPECT_EQ(reveals.size(), 1);
}

} // namespace
} // namespace corvalinth::screens::understand::map
