#pragma once

#include "storage/trash.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth {

// One item of a receipt that did not move, and why.
struct ReceiptFailure {
    Q_GADGET
    QML_VALUE_TYPE(receiptFailure)
    QML_UNCREATABLE("Made by the model")
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString reason MEMBER reason CONSTANT)
public:
    QString path;
    QString reason;
    bool operator==(const ReceiptFailure&) const = default;
};

// The receipt of a removal, a refusal or the emptying of the Trash, as the
// screens read it. Paths are shown with invalid byte sequences replaced;
// `outcome` keeps the raw bytes.
struct RemovalReceipt {
    Q_GADGET
    QML_VALUE_TYPE(removalReceipt)
    QML_UNCREATABLE("Made by the model")
    Q_PROPERTY(QStringList moved READ moved CONSTANT)
    Q_PROPERTY(QList<corvalinth::ReceiptFailure> failed READ failed CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(qint64 reclaimed READ reclaimed CONSTANT)
    Q_PROPERTY(bool isPermanent READ isPermanent CONSTANT)
    Q_PROPERTY(bool hasEnumerationError READ hasEnumerationError CONSTANT)
    Q_PROPERTY(QString enumerationError READ enumerationError CONSTANT)
public:
    Trash::Outcome outcome;

    QStringList moved() const;
    QList<ReceiptFailure> failed() const;
    QString subject() const { return QString::fromStdString(outcome.subject); }
    qint64 reclaimed() const { return outcome.reclaimed; }
    bool isPermanent() const { return outcome.isPermanent; }
    bool hasEnumerationError() const { return outcome.enumerationError.has_value(); }
    QString enumerationError() const { return QString::fromStdString(outcome.enumerationError.value_or("")); }

    bool operator==(const RemovalReceipt& other) const;
};

} // namespace corvalinth
