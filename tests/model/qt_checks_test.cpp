// QtTest's checks and waits under GoogleTest: a failure or a timeout fails
// the test that made it, never passes quietly.
#include "tests/qt_support/qt_checks.h"

#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool never()
{
    return false;
}

int two()
{
    return 2;
}

} // namespace

TEST(QtChecks, AWaitThatTimesOutFailsTheTest)
{
    EXPECT_FATAL_FAILURE(QTRY_VERIFY_WITH_TIMEOUT(never(), 30), "never()");
    EXPECT_FATAL_FAILURE(QTRY_VERIFY2_WITH_TIMEOUT(never(), "still waiting", 30), "still waiting");
    EXPECT_FATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(two(), 3, 30), "two()");
    EXPECT_FATAL_FAILURE(QTRY_COMPARE_GE_WITH_TIMEOUT(two(), 3, 30), "two()");
    EXPECT_FATAL_FAILURE(QCOMPARE(QStringList{QStringLiteral("a")}, QStringList{QStringLiteral("b")}), "QCOMPARE");
    EXPECT_FATAL_FAILURE(QFAIL("given up"), "given up");
}

TEST(QtChecks, ChecksThatHoldPassWithQtTestsComparisons)
{
    QTRY_VERIFY_WITH_TIMEOUT(!never(), 30);
    QTRY_COMPARE_WITH_TIMEOUT(two(), 2, 30);
    QCOMPARE(0.1 + 0.2, 0.3); // QtTest compares floating point fuzzily
    QCOMPARE(QStringList{QStringLiteral("a")}, QStringList{QStringLiteral("a")});
}

// Made to fail through <QTest>'s own check only; run by the test below.
TEST(QtChecks, DISABLED_RawQtTestCheckThatFails)
{
    QTest::qVerify(false, "false", "", __FILE__, __LINE__);
}

// A check that reached only QtTest's own log still fails the program that ran
// the test, so ctest sees it.
TEST(QtChecks, AQtTestFailureOutsideGoogleTestFailsTheProgram)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        execl("/proc/self/exe", "model_tests", "--gtest_filter=QtChecks.DISABLED_RawQtTestCheckThatFails",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
