// Small texts the search rows show, for QML.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::understand::search {

class SearchTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SearchTexts(QObject* parent = nullptr);
    // "+ 3 more inside · 1.2 GB", or "".
    Q_INVOKABLE static QString containedMatches(double matches, double bytes);
};

} // namespace corvalinth::screens::understand::search
