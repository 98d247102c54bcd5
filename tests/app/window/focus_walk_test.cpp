// The main window by keyboard: every stop of the Tab walk, in the sidebar,
// the collapsed rail, the toolbar and the pane, shows where focus is and is
// scrolled into sight; the sidebar's pane list and its Trash row are stops
// of their own.

#include "tests/app/window/main_window_fixture.h"
#include "tests/support/tree_builder.h"

#include "model/scan_state.h"

#include "tests/qt_support/screenshot_folder.h"

#include <QDateTime>
#include <QDir>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

bool within(QQuickItem* item, QQuickItem* ancestor)
{
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor)
            return true;
    return false;
}

// What a focused control shows of itself: a list that keeps focus on itself
// shows its current row.
QQuickItem* shownPart(QQuickItem* focused)
{
    if (focused->inherits("QQuickItemView"))
        if (auto* current = focused->property("currentItem").value<QQuickItem*>())
            return current;
    return focused;
}

// Where the control lies outside what the window shows: past the window's
// edge, or past the edge of a view (a scrolling page, a list) or any other
// clipping item around it. Empty when it shows whole.
QString hiddenPart(QQuickItem* focused)
{
    QQuickItem* item = shownPart(focused);
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(1, 1, -1, -1);
    const QRectF window(QPointF(0, 0), item->window()->size());
    if (!window.contains(rect))
        return QStringLiteral("past the window's edge");
    for (QQuickItem* around = item->parentItem(); around; around = around->parentItem()) {
        if (!around->clip() && !around->inherits("QQuickFlickable"))
            continue;
        const QRectF shown = around->mapRectToScene(QRectF(0, 0, around->width(), around->height()));
        if (!shown.contains(rect))
            return QStringLiteral("past the edge of %1 \"%2\"")
                .arg(QString::fromLatin1(around->metaObject()->className()), around->objectName());
    }
    return {};
}

QList<QQuickItem*> shownRings(QQuickItem* from)
{
    QList<QQuickItem*> rings, pending{from};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (!item->isVisible())
            continue;
        if (item->objectName() == QLatin1String("focusRing"))
            rings << item;
        pending.append(item->childItems());
    }
    return rings;
}

class FocusWalkTest : public MainWindowTest {
protected:
    // Tabs round the window once; at every stop exactly one ring shows, and
    // it is the focused control's (inside it, or round the frame that holds
    // a text field).
    int walk(const QString& shotPrefix)
    {
        QList<QQuickItem*> stops;
        stopNames.clear();
        QSet<QByteArray> kindsShot;
        scrolledDuringWalk = false;
        qreal lastScroll = pageScroll();
        for (int step = 0; step < 120; ++step) {
            QTest::keyClick(window(), Qt::Key_Tab);
            waitUntil([] { return false; }, 20);
            QQuickItem* focused = window()->activeFocusItem();
            if (!focused || focused == window()->contentItem())
                continue;
            if (!stops.isEmpty() && focused == stops.first())
                break;
            stops << focused;
            const std::string what =
                (focused->property("text").toString() + " (" + focused->metaObject()->className() + ")").toStdString();
            const QString hidden = hiddenPart(focused);
            EXPECT_TRUE(hidden.isEmpty()) << what << " is " << hidden.toStdString();
            const auto rings = shownRings(window()->contentItem());
            EXPECT_EQ(rings.size(), 1) << "focus on " << what;
            if (rings.size() == 1) {
                EXPECT_TRUE(within(rings.first(), focused) || within(focused, rings.first()->parentItem()))
                    << "the ring shows away from " << what;
            }
            stopNames << focused->objectName();
            // One picture of each kind of control with focus, to look at,
            // and one of the first a view scrolled to show.
            const qreal scrolled = pageScroll();
            if (scrolled != lastScroll && !scrolledDuringWalk) {
                scrolledDuringWalk = true;
                window()->grabWindow().save(screenshotPath(shotPrefix + QStringLiteral("-scrolled")));
            }
            lastScroll = scrolled;
            if (!kindsShot.contains(focused->metaObject()->className())) {
                kindsShot.insert(focused->metaObject()->className());
                window()->grabWindow().save(screenshotPath(
                    QStringLiteral("%1-%2").arg(shotPrefix).arg(kindsShot.size(), 2, 10, QLatin1Char('0'))));
            }
        }
        return int(stops.size());
    }

    // How far the pane's scrolling views have moved, all together.
    qreal pageScroll()
    {
        qreal total = 0;
        QList<QQuickItem*> pending{window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (item->inherits("QQuickFlickable"))
                total += item->property("contentY").toReal() + item->property("contentX").toReal();
            pending.append(item->childItems());
        }
        return total;
    }

    // The object names of the last walk's stops, in order, and whether a
    // view scrolled on the way.
    QStringList stopNames;
    bool scrolledDuringWalk = false;
};

TEST_F(FocusWalkTest, EveryStopOfTheWindowShowsTheRing)
{
    openWindow();
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    {
        SCOPED_TRACE("with the sidebar");
        EXPECT_GE(walk("focus-walk-sidebar"), 8);
    }
    window()->setProperty("sidebarShown", false);
    waitUntil([] { return false; }, 100);
    {
        SCOPED_TRACE("with the rail");
        EXPECT_GE(walk("focus-walk-rail"), 8);
    }
}

// The storage map's crumbs, switches and depth control as well.
TEST_F(FocusWalkTest, EveryStopOfTheStorageMapShowsTheRing)
{
    TreeBuilder b("/home/u");
    b.file("Videos/holiday.mkv", 4'000'000'000);
    b.file("Music/album/track.flac", 900'000'000);
    b.file("notes.txt", 1'000);
    auto tree = b.finish();
    model().setScanRootPath("/home/u");
    model().setRoot(model::NodeRef(tree, b.root()));
    model().setPane(model::Pane::Treemap);
    openWindow();
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_GE(walk("focus-walk-map"), 10);
}

// A measured home whose overview runs well past the window's foot at its
// default size: the biggest items, then the files that arrived, each with
// its Show in Folder button, and "Show 5 more".
TEST_F(FocusWalkTest, EveryStopOfAMeasuredOverviewIsScrolledIntoSight)
{
    constexpr std::int64_t GB = 1'000'000'000;
    const std::string homePath = QDir::homePath().toStdString();
    TreeBuilder b(homePath);
    b.file("Videos/Holiday.mkv", 9 * GB);
    b.file("Downloads/debian.iso", 3'900'000'000);
    b.file("Pictures/2024/a.jpg", 1'500'000'000);
    b.file("backup.tar", 1'200'000'000);
    b.file("Music/a.flac", 900'000'000);
    b.file("notes.txt", 40'000);
    auto tree = b.finish();
    b.root()->sortChildrenBySize();
    model().setScanRootPath(homePath);
    model().setRoot(model::NodeRef(tree, b.root()));
    model().setScanState(model::ScanState::done());

    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    model().history().setRestoredArrivalCutoffs(ArrivalCutoffs::at(static_cast<double>(now)));
    std::vector<ArrivalListing> files;
    for (int i = 0; i < 8; ++i)
        files.push_back({"clip" + std::to_string(i) + ".mp4", homePath + "/Videos/clip" + std::to_string(i) + ".mp4",
                         (400 - i * 10) * 1'000'000LL,
                         std::chrono::sys_seconds(std::chrono::seconds(now - 3600 * (i + 1)))});
    model().history().setRestoredArrivalFiles(files);
    Arrivals totals;
    totals.dayBytes = totals.weekBytes = totals.monthBytes = 3 * GB;
    totals.dayCount = totals.weekCount = totals.monthCount = 8;
    model().history().setArrivalTotals(totals);
    model().history().setArrivalFolders({{homePath + "/Videos", "Videos", 900'000'000, 8}});
    model().history().setArrivalsAsOf(QDateTime::fromSecsSinceEpoch(now - 2 * 86'400));

    openWindow();
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    ASSERT_EQ(window()->size(), QSize(1160, 780));
    auto* page = qobject_cast<QQuickItem*>(named("overviewPage"));
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->property("contentHeight").toReal(), page->height() + 50) << "the page must run past the window";

    EXPECT_GE(walk("focus-walk-overview"), 20);
    // The walk went down to the page's last stops, which needed the page
    // scrolled.
    EXPECT_TRUE(stopNames.contains(QStringLiteral("moreOrFewer"))) << stopNames.join(", ").toStdString();
    EXPECT_TRUE(scrolledDuringWalk);
}

// The sidebar's pane list is one stop: the arrows move its cursor (the row
// with the ring), Enter or Space opens the pane under it, and focus stays
// in the list. The Trash row is a stop of its own.
TEST_F(FocusWalkTest, TheSidebarIsReachedAndWorkedByKeyboard)
{
    openWindow();
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    auto* list = qobject_cast<QQuickItem*>(named("sidebarPaneList"));
    auto* trash = qobject_cast<QQuickItem*>(named("sidebarTrash"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(trash, nullptr);

    int listStops = 0;
    bool trashStop = false;
    QQuickItem* first = nullptr;
    for (int step = 0; step < 120; ++step) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem* focused = window()->activeFocusItem();
        if (!focused || focused == first)
            break;
        if (!first)
            first = focused;
        listStops += within(focused, list) ? 1 : 0;
        trashStop = trashStop || focused == trash;
    }
    EXPECT_EQ(listStops, 1);
    EXPECT_TRUE(trashStop);

    // The shown pane is where the cursor starts.
    model().setPane(model::Pane::Monitor);
    for (int step = 0; step < 120 && !within(window()->activeFocusItem(), list); ++step)
        QTest::keyClick(window(), Qt::Key_Tab);
    ASSERT_TRUE(within(window()->activeFocusItem(), list));
    const auto cursor = [list] {
        auto* row = list->property("currentItem").value<QQuickItem*>();
        return row ? row->property("title").toString().toStdString() : std::string();
    };
    EXPECT_EQ(cursor(), "System Monitor");

    struct Press {
        Qt::Key key;
        const char* cursor;
        model::Pane::Value shown;
    };
    const Press presses[] = {
        {Qt::Key_Down, "Search", model::Pane::Monitor},
        {Qt::Key_Down, "Developer Junk", model::Pane::Monitor}, // across the "Clean up" heading
        {Qt::Key_Return, "Developer Junk", model::Pane::DevJunk},
        {Qt::Key_Down, "Duplicates", model::Pane::DevJunk},
        {Qt::Key_Space, "Duplicates", model::Pane::Duplicates},
        {Qt::Key_Down, "Apps & Leftovers", model::Pane::Duplicates},
        {Qt::Key_Down, "Apps & Leftovers", model::Pane::Duplicates}, // the last row holds
        {Qt::Key_Enter, "Apps & Leftovers", model::Pane::Apps},
        {Qt::Key_Up, "Duplicates", model::Pane::Apps},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.cursor);
        QTest::keyClick(window(), press.key);
        waitUntil([] { return false; }, 30);
        EXPECT_EQ(cursor(), press.cursor);
        EXPECT_EQ(model().pane(), press.shown);
        // The pane's new screen leaves focus where it was.
        EXPECT_TRUE(within(window()->activeFocusItem(), list))
            << window()->activeFocusItem()->metaObject()->className();
        const auto rings = shownRings(window()->contentItem());
        ASSERT_EQ(rings.size(), 1);
        EXPECT_TRUE(within(rings.first(), list->property("currentItem").value<QQuickItem*>()));
    }
    window()->grabWindow().save(screenshotPath(QStringLiteral("focus-sidebar-list")));

    // Tab leaves the list at once, whichever row the cursor is on.
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_FALSE(within(window()->activeFocusItem(), list));
}

} // namespace
} // namespace corvalinth::testing
