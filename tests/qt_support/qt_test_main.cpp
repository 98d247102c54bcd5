// The main() of every Qt-side test program: a temporary home, a
// QGuiApplication on the offscreen platform, and any Qt or QML warning turned
// into a failure of the test that caused it.
#include "tests/qt_support/qt_warnings.h"
#include "tests/support/test_home.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// A QtTest check that failed without reaching GoogleTest (one from <QTest>
// itself rather than qt_checks.h) leaves only QtTest's failed mark. The test
// that was running when it first appeared is named, and the program then ends
// in failure; ctest runs each test in a program of its own, so it is that
// test which fails.
class QtTestFailureWatch : public ::testing::EmptyTestEventListener {
public:
    bool seen() const { return seen_; }

private:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (seen_ || !QTest::currentTestFailed())
            return;
        seen_ = true;
        if (test.result()->Passed())
            std::fprintf(stderr,
                         "FAILED: a QtTest check or QTRY wait failed in %s.%s without failing it; include "
                         "tests/qt_support/qt_checks.h to see where\n",
                         test.test_suite_name(), test.name());
    }

    bool seen_ = false;
};

} // namespace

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
    auto* watch = new QtTestFailureWatch; // owned by GoogleTest
    ::testing::UnitTest::GetInstance()->listeners().Append(watch);
    const int result = RUN_ALL_TESTS();
    return watch->seen() ? 1 : result;
}
