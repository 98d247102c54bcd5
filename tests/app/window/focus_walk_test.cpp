// The main window by keyboard: every stop of the Tab walk, in the sidebar,
// the collapsed rail, the toolbar and the pane, shows where focus is.

#include "tests/app/window/main_window_fixture.h"
#include "tests/support/tree_builder.h"

#include "tests/qt_support/screenshot_folder.h"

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
        QSet<QByteArray> kindsShot;
        for (int step = 0; step < 120; ++step) {
            QTest::keyClick(window(), Qt::Key_Tab);
            waitUntil([] { return false; }, 20);
            QQuickItem* focused = window()->activeFocusItem();
            if (!focused || focused == window()->contentItem())
                continue;
            if (!stops.isEmpty() && focused == stops.first())
                break;
            stops << focused;
            const std::string what = (focused->property("text").toString() + " ("
                                      + focused->metaObject()->className() + ")").toStdString();
            const auto rings = shownRings(window()->contentItem());
            EXPECT_EQ(rings.size(), 1) << "focus on " << what;
            if (rings.size() == 1) {
                EXPECT_TRUE(within(rings.first(), focused) || within(focused, rings.first()->parentItem()))
                    << "the ring shows away from " << what;
            }
            // One picture of each kind of control with focus, to look at.
            if (!kindsShot.contains(focused->metaObject()->className())) {
                kindsShot.insert(focused->metaObject()->className());
                window()->grabWindow().save(screenshotPath(
                    QStringLiteral("%1-%2").arg(shotPrefix).arg(kindsShot.size(), 2, 10, QLatin1Char('0'))));
            }
        }
        return int(stops.size());
    }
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

} // namespace
} // namespace corvalinth::testing
