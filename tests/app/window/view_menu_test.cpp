// The menus through the real window: the View menu's pane items stand in
// the panes' own order with their Ctrl+digit keys at every start, however
// the window happens to finish building, and every open menu shows each
// item's keys whole.
#include "app/pane_catalogue.h"
#include "tests/app/window/main_window_fixture.h"

#include "tests/qt_support/screenshot_folder.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

// The menu's items, top to bottom, as "text|shown keys"; a separator reads
// as "-".
std::vector<std::string> itemsOf(QObject* menu)
{
    std::vector<std::string> items;
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (!item)
            continue;
        if (QByteArray(item->metaObject()->className()).contains("MenuSeparator"))
            items.push_back("-");
        else
            items.push_back(
                (item->property("text").toString() + "|" + item->property("shortcutText").toString()).toStdString());
    }
    return items;
}

class ViewMenuTest : public MainWindowTest {
protected:
    QObject* viewMenu()
    {
        for (QObject* menu : window()->findChildren<QObject*>())
            if (menu->inherits("QQuickMenu") && menu->property("title").toString() == QLatin1String("View"))
                return menu;
        return nullptr;
    }
};

TEST_F(ViewMenuTest, PanesStandInTheirOwnOrderWithTheirKeysAtEveryStart)
{
    std::vector<std::string> wanted{"Hide Sidebar|", "-"};
    for (std::size_t i = 0; i < app::kPanes.size(); ++i)
        wanted.push_back(std::string(app::kPanes[i].title) + "|Ctrl+" + std::to_string(i + 1));
    ASSERT_EQ(wanted[6], "Duplicates|Ctrl+5");
    ASSERT_EQ(wanted[7], "Developer Junk|Ctrl+6");

    // The window is built in steps after its first frame; how those steps
    // fall differs from start to start, so start it several times.
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        openWindow();
        QObject* menu = viewMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(itemsOf(menu), wanted);
    }
}

// Every menu that shows shortcuts (the menu bar's four and the toolbar's
// scan menu), open: each item is as wide as it asks, its keys are drawn
// whole inside the menu, and its title ends before them.
TEST_F(ViewMenuTest, EveryOpenMenuShowsItsShortcutsWhole)
{
    openWindow();
    QList<QObject*> menus;
    for (QObject* menu : window()->findChildren<QObject*>())
        if (menu->inherits("QQuickMenu"))
            menus.append(menu);
    int withKeys = 0;
    int checked = 0;
    for (QObject* menu : menus) {
        SCOPED_TRACE(menu->property("title").toString().toStdString());
        QMetaObject::invokeMethod(menu, "open");
        ASSERT_TRUE(waitUntil([menu] { return menu->property("opened").toBool(); }));
        auto* list = menu->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        waitUntil([] { return false; }, 50);

        bool hasKeys = false;
        const int count = menu->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            const QString keys = item ? item->property("shortcutText").toString() : QString();
            if (keys.isEmpty())
                continue;
            hasKeys = true;
            SCOPED_TRACE(item->property("text").toString().toStdString());
            QQuickItem *keysText = nullptr, *titleText = nullptr;
            for (QQuickItem* child : item->property("contentItem").value<QQuickItem*>()->childItems()) {
                if (child->property("text").toString() == keys)
                    keysText = child;
                else if (child->property("text").toString() == item->property("text").toString())
                    titleText = child;
            }
            ASSERT_NE(keysText, nullptr);
            ASSERT_NE(titleText, nullptr);
            EXPECT_LE(item->implicitWidth(), item->width() + 0.5) << "the menu is narrower than its item asks";
            // The menu's list clips whatever stands past its edge.
            const QRectF keysShown = keysText->mapRectToItem(list, keysText->boundingRect());
            EXPECT_GE(keysText->width() + 0.5, keysText->implicitWidth());
            EXPECT_GE(keysShown.left(), 0);
            EXPECT_LE(keysShown.right(), list->width() + 0.5) << "the menu is " << list->width() << " wide";
            const QRectF titleShown = titleText->mapRectToItem(list, titleText->boundingRect());
            EXPECT_FALSE(titleText->property("truncated").toBool());
            EXPECT_LT(titleShown.left() + titleText->property("contentWidth").toReal(), keysShown.left());
            ++checked;
        }
        withKeys += hasKeys ? 1 : 0;
        if (menu->property("title").toString() == QLatin1String("View"))
            window()->grabWindow().save(screenshotPath(QStringLiteral("view-menu-open")));
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(waitUntil([menu] { return !menu->property("visible").toBool(); }));
    }
    EXPECT_EQ(withKeys, 4); // File, View, Scan and the toolbar's scan menu
    EXPECT_GE(checked, 2 + 7 + 6 + 2);
}

} // namespace
} // namespace corvalinth::testing
