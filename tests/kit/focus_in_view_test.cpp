// Keyboard focus kept in sight: Tab and Shift+Tab scroll a page to each
// control they reach, clear of a bar floating over its foot; a pointer press
// leaves the page where it is; Tab walks a list's rows in their order, rows
// not made yet and reused ones included, and enters and leaves it whole.
#include "tests/kit/kit_scene.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

QString focusedName(testing::KitScene& scene)
{
    QQuickItem* focused = scene.window().activeFocusItem();
    return focused ? focused->objectName() : QString();
}

// Found through the item tree: rows a Repeater or a view makes are not the
// scene's QObject children.
QQuickItem* named(testing::KitScene& scene, const QString& name)
{
    QList<QQuickItem*> pending{scene.window().contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A page of twelve buttons, 60 high each, in a view 300 high, under a bar
// that floats over the view's last 70 pixels.
constexpr char kPage[] = R"(
    import QtQuick
    import QtQuick.Controls.Basic
    import Corvalinth.Kit
    Item {
        width: 400; height: 400
        FocusInView {}
        Button { objectName: "above"; text: "Above" }
        Flickable {
            id: page
            objectName: "page"
            y: 50; width: 400; height: 300
            contentHeight: column.height + 70
            clip: true
            Column {
                id: column
                Repeater {
                    model: 12
                    Button {
                        required property int index
                        objectName: "button-" + index
                        text: "Button " + index
                        width: 200; height: 60
                    }
                }
            }
        }
        Rectangle {
            objectName: "bar"
            y: 280; width: 400; height: 70
            color: "grey"
            FocusInView.floating: true
        }
    }
)";

TEST(FocusInView, TabScrollsThePageToEachControlClearOfTheFloatingBar)
{
    testing::KitScene scene(kPage, {400, 400});
    ASSERT_TRUE(scene.loaded());
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window()));
    QQuickItem* page = scene.item("page");
    QQuickItem* bar = scene.item("bar");
    const QRectF clear = sceneRect(page).adjusted(0, 0, 0, -(sceneRect(page).bottom() - sceneRect(bar).top()));

    struct Walk {
        Qt::Key key;
        QStringList stops;
    };
    QStringList down{QStringLiteral("above")}, up;
    for (int i = 0; i < 12; ++i)
        down << QStringLiteral("button-%1").arg(i);
    for (int i = 10; i >= 0; --i)
        up << QStringLiteral("button-%1").arg(i);
    up << QStringLiteral("above");
    for (const Walk& walk : {Walk{Qt::Key_Tab, down}, Walk{Qt::Key_Backtab, up}}) {
        for (const QString& stop : walk.stops) {
            QTest::keyClick(&scene.window(), walk.key,
                            walk.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            scene.settle();
            ASSERT_EQ(focusedName(scene), stop);
            if (stop == QLatin1String("above"))
                continue;
            const QRectF shown = sceneRect(scene.window().activeFocusItem());
            EXPECT_TRUE(clear.contains(shown)) << stop.toStdString() << " lies outside what shows, or under the bar";
        }
    }
    // The page went down to its last button and came back to its top.
    EXPECT_EQ(page->property("contentY").toReal(), 0);
}

TEST(FocusInView, APointerPressLeavesThePageWhereItIs)
{
    testing::KitScene scene(kPage, {400, 400});
    ASSERT_TRUE(scene.loaded());
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window()));
    // Button 4 stands half under the bar; a press on its visible half takes
    // focus and must not move the page under the pointer.
    QQuickItem* button = named(scene, QStringLiteral("button-4"));
    ASSERT_NE(button, nullptr);
    const QPointF atTop = button->mapToScene(QPointF(20, 5));
    QTest::mousePress(&scene.window(), Qt::LeftButton, Qt::NoModifier, atTop.toPoint());
    scene.settle();
    button->forceActiveFocus(Qt::MouseFocusReason);
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, Qt::NoModifier, atTop.toPoint());
    scene.settle();
    EXPECT_EQ(focusedName(scene), QStringLiteral("button-4"));
    EXPECT_EQ(scene.item("page")->property("contentY").toReal(), 0);
    // The next key does move it.
    QTest::keyClick(&scene.window(), Qt::Key_Tab);
    scene.settle();
    EXPECT_EQ(focusedName(scene), QStringLiteral("button-5"));
    EXPECT_GT(scene.item("page")->property("contentY").toReal(), 0);
}

// Forty rows of two buttons in a list 200 high that makes only the rows near
// what it shows and reuses the ones scrolled away, with a header button, and
// a button before and after the list.
constexpr char kList[] = R"(
    import QtQuick
    import QtQuick.Controls.Basic
    import Corvalinth.Kit
    Item {
        width: 400; height: 400
        FocusInView {}
        Button { objectName: "before"; text: "Before" }
        ListView {
            objectName: "list"
            y: 50; width: 400; height: 200
            clip: true
            reuseItems: true
            cacheBuffer: 0
            model: 40
            header: Button { objectName: "header"; text: "Header"; height: 40 }
            delegate: Row {
                id: row
                required property int index
                height: 40
                Button { objectName: "row-" + row.index + "-a"; text: "A " + row.index; height: 40 }
                Button { objectName: "row-" + row.index + "-b"; text: "B " + row.index; height: 40 }
            }
        }
        Button { objectName: "after"; y: 300; text: "After" }
    }
)";

TEST(FocusInView, TabWalksAListsRowsInTheirOrderBothWays)
{
    testing::KitScene scene(kList, {400, 400});
    ASSERT_TRUE(scene.loaded());
    scene.window().requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window()));
    QQuickItem* list = scene.item("list");
    ASSERT_NE(list, nullptr);

    QStringList forward{QStringLiteral("before"), QStringLiteral("header")};
    for (int i = 0; i < 40; ++i)
        forward << QStringLiteral("row-%1-a").arg(i) << QStringLiteral("row-%1-b").arg(i);
    forward << QStringLiteral("after");
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());

    // Entering scrolled halfway down still starts at the list's head (Tab)
    // or its end (Shift+Tab).
    list->setProperty("contentY", 700);
    scene.settle();
    scene.item("before")->forceActiveFocus(Qt::TabFocusReason);
    QStringList walked{focusedName(scene)};
    for (int step = 1; step < forward.size(); ++step) {
        QTest::keyClick(&scene.window(), Qt::Key_Tab);
        walked << focusedName(scene);
    }
    EXPECT_EQ(walked, forward);

    list->setProperty("contentY", 300);
    scene.settle();
    walked = {focusedName(scene)};
    for (int step = 1; step < backward.size(); ++step) {
        QTest::keyClick(&scene.window(), Qt::Key_Backtab, Qt::ShiftModifier);
        walked << focusedName(scene);
    }
    EXPECT_EQ(walked, backward);
}

} // namespace
} // namespace corvalinth::kit
