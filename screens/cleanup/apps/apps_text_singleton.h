#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::screens::cleanup::apps {

// The apps screen's texts that parts without the screen's state need (the
// table headers, which the card makes on its own).
class AppsText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppsText* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE static QString leftoversHeaderDetail(bool searchWasComplete);

private:
    AppsText() = default;
};

} // namespace corvalinth::screens::cleanup::apps
