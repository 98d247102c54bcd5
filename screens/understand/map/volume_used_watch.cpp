#include "screens/understand/map/volume_used_watch.h"

#include "model/map/volume_usage.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QCoreApplication>

namespace corvalinth {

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
    const std::uint64_t request = ++request_;
    if (path_.isEmpty()) {
        apply(request, -1);
        return;
    }
    QPointer<VolumeUsedWatch> self(this);
    const std::string path = path_.toStdString();
    QThread* worker = QThread::create([self, request, path] {
        const auto used = usedBytesOfVolume(path);
        const qint64 value = used ? static_cast<qint64>(*used) : -1;
        QMetaObject::invokeMethod(
            qApp, [self, request, value] { if (self) self->apply(request, value); }, Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void VolumeUsedWatch::apply(std::uint64_t request, qint64 used)
{
    if (request != request_ || used == usedBytes_)
        return;
    usedBytes_ = used;
    emit usedBytesChanged();
}

} // namespace corvalinth
