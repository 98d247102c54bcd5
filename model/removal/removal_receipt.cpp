/*
 * Turns the raw outcome of a removal into Qt lists, converting anew on each call and keeping the
 * order of the items.
 */
#include "model/removal/removal_receipt.h"

namespace corvalinth {

QStringList RemovalReceipt::moved() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(outcome.moved.size()));
    for (const auto& p : outcome.moved)
        out.push_back(QString::fromStdString(p));
    return out;
}

QList<ReceiptFailure> RemovalReceipt::failed() const
{
    QList<ReceiptFailure> out;
    out.reserve(static_cast<qsizetype>(outcome.failed.size()));
    for (const auto& f : outcome.failed)
        out.push_back({QString::fromStdString(f.path), QString::fromStdString(f.reason)});
    return out;
}

bool RemovalReceipt::operator==(const RemovalReceipt& other) const
{
    // Compares the raw bytes, not the converted text: two paths that differ only in invalid bytes
    // look alike on screen but are still unequal here.
    const auto& a = outcome;
    const auto& b = other.outcome;
    return a.moved == b.moved && a.failed == b.failed && a.subject == b.subject && a.reclaimed == b.reclaimed
        && a.isPermanent == b.isPermanent && a.enumerationError == b.enumerationError;
}

} // namespace corvalinth
