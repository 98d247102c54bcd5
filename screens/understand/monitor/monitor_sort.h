#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corvalinth::screens::understand::monitor {

// What the monitor's process table is sorted by, largest first. The order of
// the cases is the order of the sort picker's segments.
namespace MonitorSort {
Q_NAMESPACE
QML_ELEMENT

enum Key { Written, Cpu, Memory };
Q_ENUM_NS(Key)

inline constexpr Key kAll[] = {Written, Cpu, Memory};

// "written", "cpu", "memory".
QString rawValue(Key key);
// None for a text that names no key.
std::optional<Key> fromRawValue(const QString& raw);
// "Written", "CPU", "Memory".
QString title(Key key);
// The column heading tinted while the table is sorted by `key`.
QString columnHeading(Key key);
// "by bytes written since launch", "by cpu", "by memory".
QString tableDetail(Key key);

} // namespace MonitorSort

} // namespace corvalinth::screens::understand::monitor
