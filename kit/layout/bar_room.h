#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

namespace corvalinth::kit {

// The room that floating bars take at the bottom edge of the area they
// float over, so that what else floats there (a notice) can sit above them
// instead of covering them. A bar holds its room while it shows and gives
// it back when it hides or goes. One per QML engine.
class BarRoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Raised on every change: a binding that calls heldIn() reads it first,
    // `(BarRoom.revision, BarRoom.heldIn(area))`.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using QObject::QObject;

    // `bar` takes `height` above the bottom edge; 0 or less gives it back.
    Q_INVOKABLE void hold(QQuickItem* bar, qreal height);
    // The tallest room held by a bar that is `area` or lies inside it; 0
    // when none does.
    Q_INVOKABLE qreal heldIn(const QQuickItem* area) const;

    int revision() const { return revision_; }

signals:
    void changed();

private:
    void forget(const QObject* bar);
    void bump();

    std::vector<std::pair<QPointer<QQuickItem>, qreal>> held_;
    int revision_ = 0;
};

} // namespace corvalinth::kit
