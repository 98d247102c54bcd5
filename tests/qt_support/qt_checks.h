// QtTest's checks made to fail the running GoogleTest test.
//
// QtTest reports a failed QVERIFY, QCOMPARE or QFAIL to its own test log,
// which only QTest::qExec() sets up; under GoogleTest such a failure - and so
// a QTRY_* wait that timed out, since each of them ends in one of these -
// returned from the test quietly and the test passed. Include this header
// instead of <QTest> in a test that uses them: the checks below compare as
// QtTest does (floating point fuzzily) and fail the GoogleTest test at the
// line of the check, leaving QtTest's own record untouched. The QTRY_* macros need no change of their
// own: they expand these at the place they are used.
//
// A QtTest check that still reaches QtTest's log (a file that includes
// <QTest> alone) fails its test program as a whole; see qt_test_main.cpp.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

namespace corvalinth::testing {

// Equality as QCOMPARE decides it: floating point within QtTest's fuzz (an
// exact zero against a near one, and NaN against NaN, count as equal).
template <class A, class B>
bool qtTestEqual(const A& actual, const B& expected)
{
    if constexpr (std::is_floating_point_v<A> && std::is_floating_point_v<B>) {
        if (actual == expected || (std::isnan(actual) && std::isnan(expected)))
            return true;
        if (actual == 0 || expected == 0)
            return qFuzzyIsNull(actual) && qFuzzyIsNull(expected);
        return std::isfinite(actual) && std::isfinite(expected) && qFuzzyCompare(actual, expected);
    } else {
        return actual == expected;
    }
}

// QtTest's own text for a value, as its failure messages show it.
template <class T>
std::string qtTestText(const T& value)
{
    char* text = QTest::toString(value);
    std::string out = text ? text : "(a value QtTest cannot show)";
    delete[] text;
    return out;
}

} // namespace corvalinth::testing

#undef QVERIFY
#define QVERIFY(statement)                                                                                            \
    do {                                                                                                              \
        if (!static_cast<bool>(statement))                                                                            \
            GTEST_FAIL_AT(__FILE__, __LINE__) << "QVERIFY(" #statement ") failed";                                   \
    } while (false)

#undef QVERIFY2
#define QVERIFY2(statement, description)                                                                              \
    do {                                                                                                              \
        if (!static_cast<bool>(statement))                                                                            \
            GTEST_FAIL_AT(__FILE__, __LINE__)                                                                         \
                << "QVERIFY2(" #statement ") failed: " << static_cast<const char*>(description);                      \
    } while (false)

#undef QFAIL
#define QFAIL(message)                                                                                                \
    do {                                                                                                              \
        GTEST_FAIL_AT(__FILE__, __LINE__) << static_cast<const char*>(message);                                       \
    } while (false)

#undef QCOMPARE
#define QCOMPARE(actual, expected)                                                                                    \
    do {                                                                                                              \
        if (!::corvalinth::testing::qtTestEqual(actual, expected))                                                    \
            GTEST_FAIL_AT(__FILE__, __LINE__)                                                                         \
                << "QCOMPARE(" #actual ", " #expected ") failed\n  actual: "                                          \
                << ::corvalinth::testing::qtTestText(actual)                                                          \
                << "\n  expected: " << ::corvalinth::testing::qtTestText(expected);                                   \
    } while (false)

#undef QCOMPARE_OP_IMPL
#define QCOMPARE_OP_IMPL(lhs, rhs, op, opId)                                                                          \
    do {                                                                                                              \
        if (!((lhs)op(rhs)))                                                                                          \
            GTEST_FAIL_AT(__FILE__, __LINE__) << "QCOMPARE(" #lhs " " #op " " #rhs ") failed";                        \
    } while (false)
