/*
 * Holds one hovered key, an empty array meaning none, and emits hoveredChanged only when enter or
 * leave changes it.
 */
#include "kit/rows/row_hover.h"

namespace corvalinth::kit {

void RowHover::enter(const QByteArray& key)
{
    if (hovered_ == key)
        return;
    hovered_ = key;
    emit hoveredChanged();
}

void RowHover::leave(const QByteArray& key)
{
    if (hovered_ != key || hovered_.isEmpty())
        return;
    hovered_.clear();
    emit hoveredChanged();
}

} // namespace corvalinth::kit
