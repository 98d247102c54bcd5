/*
 * Keeps a list of bars with the height each one takes, and finds the tallest within an area. Bars
 * enter and leave through hold(), and drop out when destroyed. Each path that alters the list ends
 * in bump(), which makes bindings ask heldIn() again.
 */
#include "kit/layout/bar_room.h"

#include <algorithm>

namespace corvalinth::kit {

void BarRoom::hold(QQuickItem* bar, qreal height)
{
    if (!bar)
        return;
    auto found = std::find_if(held_.begin(), held_.end(), [bar](const auto& h) { return h.first == bar; });
    if (height <= 0) {
        if (found == held_.end())
            return;
        held_.erase(found);
        // Without this, a bar that holds room again later would have two connections to forget().
        disconnect(bar, &QObject::destroyed, this, nullptr);
        bump();
        return;
    }
    if (found != held_.end()) {
        if (qFuzzyCompare(found->second, height))
            return;
        found->second = height;
    } else {
        held_.emplace_back(bar, height);
        connect(bar, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
    }
    bump();
}

qreal BarRoom::heldIn(const QQuickItem* area) const
{
    qreal tallest = 0;
    if (!area)
        return tallest;
    for (const auto& [bar, height] : held_) {
        // Follows visual parents to any depth; a cleared pointer ends the walk at once.
        for (const QQuickItem* item = bar; item; item = item->parentItem()) {
            if (item == area) {
                tallest = std::max(tallest, height);
                break;
            }
        }
    }
    return tallest;
}

void BarRoom::forget(const QObject* bar)
{
    // The pointer is already cleared while its object goes.
    const auto before = held_.size();
    std::erase_if(held_, [bar](const auto& h) { return h.first.isNull() || h.first == bar; });
    if (held_.size() != before)
        bump();
}

void BarRoom::bump()
{
    // Counted up before the signal, so that bindings read the new number.
    ++revision_;
    emit changed();
}

} // namespace corvalinth::kit
