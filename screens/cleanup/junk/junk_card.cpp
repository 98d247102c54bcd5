/*
 * Holds what one results card shows, emits changed only when a value really differs, and passes a
 * row click on as toggleRequested without altering any tick.
 */
#include "screens/cleanup/junk/junk_card.h"

namespace corvalinth::screens::cleanup::junk {

JunkCard::JunkCard(QString rowKind, QObject* parent) : QObject(parent), rowKind_(std::move(rowKind)) {}

void JunkCard::setHeader(QString title, QString detail, QString totalText, QString stripe)
{
    if (title == title_ && detail == detail_ && totalText == totalText_ && stripe == stripe_)
        return;
    title_ = std::move(title);
    detail_ = std::move(detail);
    totalText_ = std::move(totalText);
    stripe_ = std::move(stripe);
    emit changed();
}

void JunkCard::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    emit changed();
}

void JunkCard::toggle(int row)
{
    // The tick itself moves later, when the owner has updated the selection and calls setTicks.
    emit toggleRequested(row);
}

} // namespace corvalinth::screens::cleanup::junk
