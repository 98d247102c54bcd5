#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <string>

namespace corvalinth::model {

// Capacity of the volume that holds the scan root. `available` is what an
// ordinary user may still write there (blocks kept for the administrator are
// left out). One that no measurement has answered for is not `known`: its
// zeros are no figures to show. Equal when all fields are equal.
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
    DiskInfo(std::int64_t total, std::int64_t available, QString volumeName, QString measuredAt)
        : total_(total), available_(available), volumeName_(std::move(volumeName)), measuredAt_(std::move(measuredAt)),
          known_(true)
    {
    }
    // The volume holding `path` before its facts could be read: zeros, not known.
    static DiskInfo notMeasured(QString path)
    {
        DiskInfo info;
        info.measuredAt_ = std::move(path);
        return info;
    }

    qint64 total() const { return total_; }
    qint64 available() const { return available_; }
    QString volumeName() const { return volumeName_; }
    // QML's numbers are doubles (exact up to 2^53 bytes).
    double qmlTotal() const { return static_cast<double>(total_); }
    double qmlAvailable() const { return static_cast<double>(available_); }
    // The path whose volume was measured ("/" when the measurement fell back).
    QString measuredAt() const { return measuredAt_; }
    // Whether a measurement answered with the volume's facts.
    bool isKnown() const { return known_; }

    // Reads the file-system facts of the volume holding `path`; when they
    // cannot be read, measures "/" instead; when even that fails, zeros, an
    // empty name and not known. Blocks on the file system: never call it on the GUI thread.
    static DiskInfo measure(const std::string& path);

    static constexpr const char* kUnnamedVolume = "This volume";

    friend bool operator==(const DiskInfo&, const DiskInfo&) = default;

private:
    qint64 total_ = 0;
    qint64 available_ = 0;
    QString volumeName_;
    QString measuredAt_;
    bool known_ = false;
};

// Test hook: called with the path on the measuring thread before each
// measurement (tests hold one back to deliver it late).
struct DiskInfoTesting {
    static void setMeasureHook(std::function<void(const std::string& path)> hook);
};

} // namespace corvalinth::model
