// The toolbar's scan menu: its items show the keys of the Scan menu's
// shortcuts for the same scans, and follow the whole-disk choice.
#include "tests/app/window/main_window_fixture.h"

#include <gtest/gtest.h>

using corvalinth::testing::MainWindowTest;

TEST_F(MainWindowTest, ScanMenuItemsShowTheShortcutsOfTheSameScans)
{
    openWindow();
    QObject* otherPlace = named("scanMenuOtherPlace");
    QObject* chooseFolder = named("scanMenuChooseFolder");
    ASSERT_NE(otherPlace, nullptr);
    ASSERT_NE(chooseFolder, nullptr);
    const auto shown = [](QObject* item) {
        return std::pair{item->property("text").toString(), item->property("shortcutText").toString()};
    };
    EXPECT_EQ(shown(otherPlace), std::pair(QStringLiteral("Whole Disk"), shell().shortcutText("Ctrl+Shift+D")));
    EXPECT_EQ(shown(chooseFolder), std::pair(QStringLiteral("Choose Folder\u2026"), shell().shortcutText("Ctrl+O")));
    EXPECT_FALSE(shown(otherPlace).second.isEmpty());

    // With the whole disk as the default the other place is the home
    // folder, which no shortcut measures.
    model().settings().setWholeDiskByDefault(true);
    EXPECT_EQ(shown(otherPlace), std::pair(QStringLiteral("Home Folder"), QString()));
    EXPECT_EQ(shown(chooseFolder).second, shell().shortcutText("Ctrl+O"));
}
