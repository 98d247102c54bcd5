#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth {

// How far a running removal has come: the item being handled (0-based, the
// total at the end), the item's name and what the run moves in the flow's
// own words ("3 duplicates", "Editor data").
struct RemovalProgress {
    Q_GADGET
    QML_VALUE_TYPE(removalProgress)
    QML_UNCREATABLE("Made by the model")
    Q_PROPERTY(int done MEMBER done CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString current MEMBER current CONSTANT)
    Q_PROPERTY(QString subject MEMBER subject CONSTANT)
public:
    int done = 0;
    int total = 0;
    QString current;
    QString subject;

    bool operator==(const RemovalProgress&) const = default;
};

} // namespace corvalinth
