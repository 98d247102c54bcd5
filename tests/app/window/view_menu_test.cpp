// The View menu through the real window: its pane items stand in the panes'
// own order with their Ctrl+digit keys at every start, however the window
// happens to finish building, and the open menu shows each item's keys
// whole.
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

TEST_F(ViewMenuTest, TheOpenMenuShowsEveryShortcutWhole)
{
    openWindow();
    QObject* menu = viewMenu();
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(waitUntil([menu] { return menu->property("opened").toBool(); }));
    auto* list = menu->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(list, nullptr);
    waitUntil([] { return false; }, 100);

    const int count = menu->property("count").toInt();
    int checked = 0;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        const QString keys = item ? item->property("shortcutText").toString() : QString();
        if (keys.isEmpty())
            continue;
        SCOPED_TRACE(item->property("text").toString().toStdString());
        // The keys' text is drawn at its full width and inside the menu,
        // which clips what stands past its edge.
        QQuickItem* keysText = nullptr;
        for (QQuickItem* child : item->property("contentItem").value<QQuickItem*>()->childItems())
            if (child->property("text").toString() == keys)
                keysText = child;
        ASSERT_NE(keysText, nullptr);
        const QRectF shown = keysText->mapRectToItem(list, keysText->boundingRect());
        EXPECT_GE(keysText->width() + 0.5, keysText->implicitWidth());
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), list->width() + 0.5) << "the menu is " << list->width() << " wide";
        // And the title never runs into them.
        EXPECT_LE(item->implicitWidth(), item->width() + 0.5);
        ++checked;
    }
    EXPECT_EQ(checked, int(app::kPanes.size()));
    window()->grabWindow().save(screenshotPath(QStringLiteral("view-menu-open")));
}

} // namespace
} // namespace corvalinth::testing
