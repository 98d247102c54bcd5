#pragma once

#include "platform/disk_figures.h"
#include "platform/volume_space.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace corvalinth::model {

// Capacity of the volume that holds the scan root, as df counts it
// (`platform::DiskFigures`): `total` is the disk's size, `used` what its
// files and file system hold, `available` what an ordinary user may still
// write, `reserved` the free blocks kept for the system, which are neither
// used nor available. One that no measurement has answered for, or whose
// file system tells no size, is not `known`: its zeros are no figures to
// show. Equal when all fields are equal.
class DiskInfo {
    Q_GADGET
    QML_VALUE_TYPE(diskInfo)
    Q_PROPERTY(double total READ qmlTotal CONSTANT)
    Q_PROPERTY(double available READ qmlAvailable CONSTANT)
    Q_PROPERTY(QString volumeName READ volumeName CONSTANT)
    Q_PROPERTY(QString measuredAt READ measuredAt CONSTANT)
    Q_PROPERTY(bool known READ isKnown CONSTANT)

public:
    DiskInfo() = default;
    // A volume with these figures; none when its file system told no size.
    // `device` is the file system's device number (st_dev), none when unknown.
    DiskInfo(std::optional<platform::DiskFigures> figures, QString volumeName, QString measuredAt,
             std::optional<std::uint64_t> device = std::nullopt)
        : figures_(figures), volumeName_(std::move(volumeName)), measuredAt_(std::move(measuredAt)), device_(device)
    {
    }
    // A volume of `total` bytes of which `available` are free, none kept for
    // the system.
    DiskInfo(std::int64_t total, std::int64_t available, QString volumeName, QString measuredAt,
             std::optional<std::uint64_t> device = std::nullopt)
        : DiskInfo(platform::diskFigures({static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0)),
                                          static_cast<std::uint64_t>(std::max<std::int64_t>(available, 0)),
                                          static_cast<std::uint64_t>(std::max<std::int64_t>(available, 0)), 1}),
                   std::move(volumeName), std::move(measuredAt), device)
    {
    }
    // The volume holding `path` before its facts could be read: zeros, not known.
    static DiskInfo notMeasured(QString path)
    {
        DiskInfo info;
        info.measuredAt_ = std::move(path);
        return info;
    }

    // The figures; none while not known.
    const std::optional<platform::DiskFigures>& figures() const { return figures_; }
    qint64 total() const { return figures_ ? figures_->size : 0; }
    qint64 available() const { return figures_ ? figures_->free : 0; }
    qint64 used() const { return figures_ ? figures_->used : 0; }
    qint64 reserved() const { return figures_ ? figures_->reserved : 0; }
    int usedPercent() const { return figures_ ? figures_->usedPercent : 0; }
    QString volumeName() const { return volumeName_; }
    // QML's numbers are doubles (exact up to 2^53 bytes).
    double qmlTotal() const { return static_cast<double>(total()); }
    double qmlAvailable() const { return static_cast<double>(available()); }
    // The path whose volume was measured ("/" when the measurement fell back).
    QString measuredAt() const { return measuredAt_; }
    // Whether a measurement answered with the volume's figures.
    bool isKnown() const { return figures_.has_value(); }
    // The device number of the file system measured (st_dev of `measuredAt`):
    // what lies on this disk is what has this device. None until known.
    const std::optional<std::uint64_t>& device() const { return device_; }

    // Reads the file-system facts of the volume holding `path`; when they
    // cannot be read, measures "/" instead; when even that fails, zeros, an
    // empty name and not known. Blocks on the file system: never call it on the GUI thread.
    static DiskInfo measure(const std::string& path);

    static constexpr const char* kUnnamedVolume = "This volume";

    friend bool operator==(const DiskInfo&, const DiskInfo&) = default;

private:
    std::optional<platform::DiskFigures> figures_;
    QString volumeName_;
    QString measuredAt_;
    std::optional<std::uint64_t> device_;
};

// Test hook: called with the path on the measuring thread before each
// measurement (tests hold one back to deliver it late).
struct DiskInfoTesting {
    static void setMeasureHook(std::function<void(const std::string& path)> hook);
    // Test hook: answers in place of the file system for every path (a disk
    // of any shape without mounting one); none reads the file system again.
    static void setReading(std::function<std::optional<platform::VolumeSpace>(const std::string& path)> reading);
};

} // namespace corvalinth::model
