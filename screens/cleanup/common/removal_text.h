// A removal's banner and receipt texts for QML: each call reads the model's
// record and hands it to the tested rules in removal_texts.h.
#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::cleanup::common {

// Both take the model's value or null (what QML holds for "none" while a view
// is being torn down) and treat null as an empty record.
class RemovalText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RemovalText(QObject* parent = nullptr);

    // The kit receipt's inputs for a trashOutcome: success, title, detail,
    // offersOpenTrash, movedHeading, movedDescription, failureHeading,
    // failureDescription, failureLines.
    Q_INVOKABLE static QVariantMap receipt(const QVariant& outcome);
    // The kit banner's inputs for a removalProgress: title, path (the item
    // moving now), done, total.
    Q_INVOKABLE static QVariantMap banner(const QVariant& progress);
};

} // namespace corvalinth::screens::cleanup::common
