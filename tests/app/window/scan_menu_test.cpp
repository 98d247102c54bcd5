// The toolbar's scan menu: its items show the keys of the Scan menu's
// shortcuts for the same scans, and follow the whole-disk choice; the home
// folder it measures is handed over as its bytes.
#include "app/file_chooser.h"
#include "tests/app/window/main_window_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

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

// A home folder whose name is not UTF-8 is scanned by its bytes from every
// place that measures it: the map pane's invitation, the scan menu and the
// folder chooser, which starts there.
TEST_F(MainWindowTest, AHomeWhoseNameIsNotTextIsScannedByItsBytes)
{
    namespace fs = std::filesystem;
    const fs::path oddHome = home() / "caf\xe9-home";
    fs::create_directories(oddHome / "Documents");
    std::ofstream(oddHome / "Documents" / "a.bin") << std::string(5000, 'x');
    ::setenv("HOME", oddHome.c_str(), 1);
    openWindow();
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return !model().scanState().isScanning(); }));
    const std::string elsewhere = home().string();

    // The map pane's invitation, before any scan: its whole-disk scan (the
    // root given as text) is stopped at once; then the home folder.
    model().setPane(corvalinth::model::Pane::Treemap);
    ASSERT_TRUE(model().root().isNull());
    // Loaded items are found by the item tree, not by their owners.
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* from) -> QQuickItem* {
        if (QByteArray(from->metaObject()->className()).startsWith("EmptyStateView")
            && from->property("actionTitle").toString() == QLatin1String("Scan Home Folder"))
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child))
                return found;
        return nullptr;
    };
    const auto invitation = [&] {
        QQuickItem* found = nullptr;
        corvalinth::testing::waitUntil([&] { return (found = find(window()->contentItem())) != nullptr; });
        return found;
    };
    ASSERT_NE(invitation(), nullptr);
    QMetaObject::invokeMethod(invitation(), "secondaryAction");
    EXPECT_EQ(model().scanRootPath(), "/");
    model().cancelScan();
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return !model().scanState().isScanning(); }));
    ASSERT_NE(invitation(), nullptr);
    model().setScanRootPath(elsewhere);
    QMetaObject::invokeMethod(invitation(), "action");
    EXPECT_EQ(model().scanRootPath(), oddHome.string());
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return model().scanState().isDone(); }));
    EXPECT_EQ(model().root().path().toStdString(), oddHome.string());
    EXPECT_FALSE(model().root().isNull());

    // The scan menu's other place, with the whole disk as the default.
    model().settings().setWholeDiskByDefault(true);
    model().setScanRootPath(elsewhere);
    QObject* otherPlace = named("scanMenuOtherPlace");
    ASSERT_NE(otherPlace, nullptr);
    ASSERT_EQ(otherPlace->property("text").toString(), "Home Folder");
    QMetaObject::invokeMethod(otherPlace, "triggered");
    EXPECT_EQ(model().scanRootPath(), oddHome.string());
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return model().scanState().isDone(); }));
    EXPECT_EQ(model().root().path().toStdString(), oddHome.string());

    // The menu bar's default scan follows the same choice, in bytes.
    EXPECT_EQ(shell().defaultScanPath(), "/");
    model().settings().setWholeDiskByDefault(false);
    model().setScanRootPath(elsewhere);
    shell().scanDefaultLocation();
    EXPECT_EQ(model().scanRootPath(), oddHome.string());
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return model().scanState().isDone(); }));

    // The scan menu's Choose Folder…: folders only, from the home folder;
    // Scan measures the folder shown.
    model().setScanRootPath(elsewhere);
    QObject* chooseFolder = named("scanMenuChooseFolder");
    ASSERT_NE(chooseFolder, nullptr);
    QMetaObject::invokeMethod(chooseFolder, "triggered");
    QObject* loader = named("scanMenuFolderChooser");
    ASSERT_NE(loader, nullptr);
    auto* chooserWindow = qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>());
    ASSERT_NE(chooserWindow, nullptr);
    EXPECT_EQ(chooserWindow->transientParent(), window());
    EXPECT_EQ(chooserWindow->title(), "Choose a Folder to Scan");
    auto* chooser = chooserWindow->findChild<corvalinth::app::FileChooser*>("fileChooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->foldersOnly());
    EXPECT_EQ(chooser->folder().toStdString(), oddHome.string());
    ASSERT_TRUE(corvalinth::testing::waitUntil([&] { return !chooser->reading(); }));
    EXPECT_EQ(chooser->entries()->count(), 1); // Documents, not a.bin
    chooser->accept();
    ASSERT_TRUE(corvalinth::testing::waitUntil([&] { return !chooserWindow->isVisible(); }));
    EXPECT_EQ(model().scanRootPath(), oddHome.string());
    ASSERT_TRUE(corvalinth::testing::waitUntil([this] { return model().scanState().isDone(); }));
}
