/*
 * Stores the asked-for path before emitting the signal, so listeners read the new item; asking for
 * the same path again still emits.
 */
#include "kit/desktop/preview_requests.h"

#include <QMetaMethod>
#include <QtDebug>

namespace corvalinth::kit {

PreviewRequests::PreviewRequests(QObject* parent) : QObject(parent) {}

void PreviewRequests::show(const QByteArray& path)
{
    path_ = path;
    if (!isSignalConnected(QMetaMethod::fromSignal(&PreviewRequests::requested)))
        qWarning("Preview of %s asked for, but no window holds a PreviewHost to show it", path.constData());
    emit requested();
}

} // namespace corvalinth::kit
