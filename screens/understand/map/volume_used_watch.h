#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace corvalinth::screens::understand::map {

// The bytes in use on the volume holding `path`, measured on a worker
// thread (the file system may hang) whenever the path is set or refresh()
// is called. -1 until a measurement arrives or when it failed; an answer
// for an older request is dropped.
class VolumeUsedWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(double usedBytes READ usedBytesAsReal NOTIFY usedBytesChanged)

public:
    explicit VolumeUsedWatch(QObject* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& path);
    qint64 usedBytes() const { return usedBytes_; }
    double usedBytesAsReal() const { return static_cast<double>(usedBytes_); }
    Q_INVOKABLE void refresh();

signals:
    void pathChanged();
    void usedBytesChanged();

private:
    void apply(std::uint64_t request, qint64 used);

    QString path_;
    qint64 usedBytes_ = -1;
    std::uint64_t request_ = 0;
};

} // namespace corvalinth::screens::understand::map
