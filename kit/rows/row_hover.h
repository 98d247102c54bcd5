#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// The row under the pointer, by identity, for a screen whose rows light up
// while hovered. Entering a row takes it over; leaving clears it only while
// it still names that row, so a quick move to the next row never leaves
// both lit or neither.
class RowHover : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)

public:
    using QObject::QObject;
    QString hovered() const { return hovered_; }
    Q_INVOKABLE void enter(const QString& key);
    Q_INVOKABLE void leave(const QString& key);

signals:
    void hoveredChanged();

private:
    QString hovered_;
};

} // namespace corvalinth::kit
