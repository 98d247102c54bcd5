#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// The row under the pointer, by identity, for a screen whose rows light up
// while hovered. Entering a row takes it over; leaving clears it only while
// it still names that row, so a quick move to the next row never leaves
// both lit or neither. A row is known by its key's bytes (a path's bytes,
// say), so two names that differ only in bytes that are not UTF-8 stay
// apart.
class RowHover : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QByteArray hovered READ hovered NOTIFY hoveredChanged)

public:
    using QObject::QObject;
    QByteArray hovered() const { return hovered_; }
    Q_INVOKABLE void enter(const QByteArray& key);
    Q_INVOKABLE void leave(const QByteArray& key);
    // Whether `key` is the hovered row. QML compares bytes here: two byte
    // arrays are never equal there. A binding reads `hovered` first so it
    // follows the changes: `(hover.hovered, hover.holds(key))`.
    Q_INVOKABLE bool holds(const QByteArray& key) const { return !hovered_.isEmpty() && hovered_ == key; }

signals:
    void hoveredChanged();

private:
    QByteArray hovered_;
};

} // namespace corvalinth::kit
