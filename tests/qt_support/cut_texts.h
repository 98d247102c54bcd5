#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>

namespace corvalinth::testing {

// Texts shown shortened although their whole width would have fitted: a
// layout rounds an item's width down to whole pixels, so a text whose width
// is bound to its own fractional natural width loses its last fraction of a
// pixel and elides ("trip-…y.jpg" in a row with room to spare). A text cut
// by more than a pixel was cut for want of room, which is the layout's
// choice and not reported here.
inline QStringList textsCutByRounding(QQuickItem* root)
{
    QStringList cut;
    if (!root || !root->isVisible())
        return cut;
    const QVariant truncated = root->property("truncated");
    if (truncated.isValid() && truncated.toBool() && root->implicitWidth() - root->width() < 1.0)
        cut << root->property("text").toString();
    for (QQuickItem* child : root->childItems())
        cut << textsCutByRounding(child);
    return cut;
}

} // namespace corvalinth::testing
