/*
 * Wraps one platform::SystemReading in a value type whose figures QML reads as properties. The
 * reading is set at construction and has no setter, so a new sample means a new object. Byte
 * figures come in two forms: qint64 accessors for C++ and double ones, ending in Value, behind the
 * properties. C++ code that needs the whole reading takes it from data().
 */
#pragma once

#include "platform/system_reading.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// One sample of the machine as QML reads it (`monitor.reading.cpuUser`).
// The process list stays on the C++ side: the screen's table model reads it.
class MonitorReading {
    // A gadget has properties but is no QObject, so it can be copied like a plain value and has no
    // signals. That is why each property is CONSTANT.
    Q_GADGET
    QML_VALUE_TYPE(monitorReading)
    Q_PROPERTY(double cpuUser READ cpuUser CONSTANT)
    Q_PROPERTY(double cpuSystem READ cpuSystem CONSTANT)
    Q_PROPERTY(double memoryUsed READ memoryUsedValue CONSTANT)
    Q_PROPERTY(double memoryTotal READ memoryTotalValue CONSTANT)
    Q_PROPERTY(double memoryApp READ memoryAppValue CONSTANT)
    Q_PROPERTY(double memoryWired READ memoryWiredValue CONSTANT)
    Q_PROPERTY(double memoryCompressed READ memoryCompressedValue CONSTANT)
    Q_PROPERTY(double memoryCached READ memoryCachedValue CONSTANT)
    Q_PROPERTY(double memoryFree READ memoryFreeValue CONSTANT)
    Q_PROPERTY(int memoryPressure READ memoryPressure CONSTANT) // 1 normal, 2 warning, 4 critical
    Q_PROPERTY(double networkDown READ networkDownValue CONSTANT)
    Q_PROPERTY(double networkUp READ networkUpValue CONSTANT)
    Q_PROPERTY(double diskWritten READ diskWrittenValue CONSTANT)
    Q_PROPERTY(double diskRead READ diskReadValue CONSTANT)
    Q_PROPERTY(int processesVisible READ processesVisible CONSTANT)
    Q_PROPERTY(int processesTotal READ processesTotal CONSTANT)

public:
    // Allows a value to exist before the first sample; its figures are whatever SystemReading's
    // own defaults are.
    MonitorReading() = default;
    // Taken by value and moved in, so a caller that hands over a temporary avoids a copy. Being
    // explicit, it keeps a SystemReading from being converted unnoticed.
    explicit MonitorReading(platform::SystemReading data) : data_(std::move(data)) {}

    // The reference points into this object and must not outlive it.
    const platform::SystemReading& data() const { return data_; }

    double cpuUser() const { return data_.cpuUser; }
    double cpuSystem() const { return data_.cpuSystem; }
    // The integer accessors from here on are for C++; the byte properties above read their Value
    // twins instead.
    qint64 memoryUsed() const { return data_.memoryUsed; }
    qint64 memoryTotal() const { return data_.memoryTotal; }
    qint64 memoryApp() const { return data_.memoryApp; }
    qint64 memoryWired() const { return data_.memoryWired; }
    qint64 memoryCompressed() const { return data_.memoryCompressed; }
    qint64 memoryCached() const { return data_.memoryCached; }
    qint64 memoryFree() const { return data_.memoryFree; }
    // QML gets the enumerator's number, so renumbering the platform's values would change what the
    // property reports.
    int memoryPressure() const { return static_cast<int>(data_.memoryPressure); }
    qint64 networkDown() const { return data_.networkDown; }
    qint64 networkUp() const { return data_.networkUp; }
    qint64 diskWritten() const { return data_.diskWritten; }
    qint64 diskRead() const { return data_.diskRead; }
    // The two process counts need no Value twin, as an int is always exact as a QML number.
    int processesVisible() const { return data_.processesVisible; }
    int processesTotal() const { return data_.processesTotal; }

    // Byte figures as QML numbers (exact below 2^53 bytes).
    double memoryUsedValue() const { return static_cast<double>(data_.memoryUsed); }
    // 16 GiB is 17,179,869,184, far below 9,007,199,254,740,992 (2^53), so the conversion loses
    // nothing.
    double memoryTotalValue() const { return static_cast<double>(data_.memoryTotal); }
    double memoryAppValue() const { return static_cast<double>(data_.memoryApp); }
    double memoryWiredValue() const { return static_cast<double>(data_.memoryWired); }
    double memoryCompressedValue() const { return static_cast<double>(data_.memoryCompressed); }
    double memoryCachedValue() const { return static_cast<double>(data_.memoryCached); }
    double memoryFreeValue() const { return static_cast<double>(data_.memoryFree); }
    // A further byte figure for QML needs a method like these as well as its Q_PROPERTY line.
    double networkDownValue() const { return static_cast<double>(data_.networkDown); }
    double networkUpValue() const { return static_cast<double>(data_.networkUp); }
    double diskWrittenValue() const { return static_cast<double>(data_.diskWritten); }
    double diskReadValue() const { return static_cast<double>(data_.diskRead); }

    // Compares the whole reading, so a difference in a field without a property also makes two
    // samples unequal. It relies on SystemReading being comparable; otherwise the defaulted
    // operator is deleted.
    friend bool operator==(const MonitorReading&, const MonitorReading&) = default;

private:
    // The only state: both forms of a figure read the same field here, so they cannot drift apart.
    platform::SystemReading data_;
};

} // namespace corvalinth::model
