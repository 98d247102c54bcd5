// The main() of every Qt-side test program: a temporary home, a
// QGuiApplication on the offscreen platform, and any Qt or QML warning turned
// into a failure of the test that caused it.
#include "tests/qt_support/qt_warnings.h"
#include "tests/support/test_home.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    corvalinth::testing::TempFolder processHome;
    corvalinth::testing::pointEnvironmentAt(processHome.path());
    std::filesystem::create_directories(processHome.path() / "data-dirs");
    setenv("XDG_DATA_DIRS", (processHome.path() / "data-dirs").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Pixel probes need the same renderer everywhere.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    corvalinth::testing::failTestsOnQtWarnings();
    return RUN_ALL_TESTS();
}
