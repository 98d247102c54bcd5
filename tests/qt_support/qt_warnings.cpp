/*
 * Routes Qt's messages into GoogleTest: a warning or worse becomes a test failure unless its text
 * contains an expected fragment. The fragments sit in one list behind one mutex, so messages from
 * other threads can be matched too. An ExpectedQtWarning adds its entry when built, asks for it in
 * seen() and takes it out when destroyed.
 */
#include "tests/qt_support/qt_warnings.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

namespace corvalinth::testing {
namespace {

struct Expected {
    QString fragment;
    bool seen = false;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::vector<Expected>& expectations()
{
    static std::vector<Expected> list;
    return list;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    {
        // The lock ends with this block, so the mutex is free again before the failure is
        // reported.
        std::lock_guard guard(lock());
        for (Expected& e : expectations()) {
            if (message.contains(e.fragment)) {
                e.seen = true;
                return;
            }
        }
    }
    const QString where =
        context.file ? QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(context.file)).arg(context.line) : QString();
    ADD_FAILURE() << "Qt warning: " << message.toStdString() << where.toStdString();
}

} // namespace

void failTestsOnQtWarnings()
{
    qInstallMessageHandler(handleMessage);
}

ExpectedQtWarning::ExpectedQtWarning(QString fragment) : fragment_(std::move(fragment))
{
    std::lock_guard guard(lock());
    expectations().push_back({fragment_, false});
}

ExpectedQtWarning::~ExpectedQtWarning()
{
    std::lock_guard guard(lock());
    auto& list = expectations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // Goes by text and erases one entry, so a second object with an equal fragment still has
        // one in the list.
        if (it->fragment == fragment_) {
            list.erase(it);
            break;
        }
    }
}

bool ExpectedQtWarning::seen() const
{
    std::lock_guard guard(lock());
    for (const Expected& e : expectations())
        if (e.fragment == fragment_)
            return e.seen;
    return false;
}

} // namespace corvalinth::testing
