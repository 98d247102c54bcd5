/*
 * Measures the bytes used on a path's volume without blocking the GUI thread. setPath stores the
 * path and calls refresh, which numbers the request, asks on a worker and posts the answer back,
 * where apply drops it if a newer request has begun since.
 */
#include "screens/understand/map/volume_used_watch.h"

#include "model/background.h"
#include "model/map/volume_usage.h"

#include <QPointer>

namespace corvalinth::screens::understand::map {

VolumeUsedWatch::VolumeUsedWatch(QObject* parent) : QObject(parent) {}

void VolumeUsedWatch::setPath(const QString& path)
{
    if (path == path_)
        return;
    path_ = path;
    emit pathChanged();
    refresh();
}

void VolumeUsedWatch::refresh()
{
    // Raised before the empty check, so clearing the path also outdates a measurement still
    // running.
    const std::uint64_t request = ++request_;
    if (path_.isEmpty()) {
        apply(request, -1);
        return;
    }
    QPointer<VolumeUsedWatch> self(this);
    // Copied by value, because the worker must not read path_ while the GUI thread may change it.
    const std::string path = path_.toStdString();
    // A hung mount must not hold the window: asked on a worker.
    model::runInBackground([self, request, path] {
        const auto used = model::usedBytesOfVolume(path);
        const qint64 value = used ? static_cast<qint64>(*used) : -1;
        model::applyOnGuiThread(self, [request, value](VolumeUsedWatch& watch) { watch.apply(request, value); });
    });
}

void VolumeUsedWatch::apply(std::uint64_t request, qint64 used)
{
    if (request != request_ || used == usedBytes_)
        return;
    usedBytes_ = used;
    emit usedBytesChanged();
}

} // namespace corvalinth::screens::understand::map
