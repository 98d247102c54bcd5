// Turns Qt and QML warnings into test failures.
#pragma once

#include <QString>
#include <QStringList>

namespace corvalinth::testing {

// Installs the message handler: from then on every warning, critical or
// fatal message fails the running test, unless an ExpectedQtWarning matches.
void failTestsOnQtWarnings();

// While alive, warnings containing `fragment` are recorded instead of failing
// the test; `seen()` tells whether one arrived.
class ExpectedQtWarning {
public:
    explicit ExpectedQtWarning(QString fragment);
    ~ExpectedQtWarning();
    ExpectedQtWarning(const ExpectedQtWarning&) = delete;
    ExpectedQtWarning& operator=(const ExpectedQtWarning&) = delete;
    bool seen() const;

private:
    QString fragment_;
};

} // namespace corvalinth::testing
