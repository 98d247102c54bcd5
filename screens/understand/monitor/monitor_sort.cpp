/*
 * Maps each sort key to its raw name and its display wording. The way back from a name compares
 * against rawValue for the keys in kAll, so a new key needs a case there and an entry in kAll.
 */
#include "monitor_sort.h"

namespace corvalinth::screens::understand::monitor::MonitorSort {

QString rawValue(Key key)
{
    switch (key) {
    case Written: return QStringLiteral("written");
    case Cpu: return QStringLiteral("cpu");
    case Memory: return QStringLiteral("memory");
    }
    // Reached only by a value without a case; the empty text matches no key in fromRawValue.
    return {};
}

std::optional<Key> fromRawValue(const QString& raw)
{
    for (Key key : kAll)
        if (rawValue(key) == raw)
            return key;
    return std::nullopt;
}

QString title(Key key)
{
    switch (key) {
    case Written: return QStringLiteral("Written");
    case Cpu: return QStringLiteral("CPU");
    case Memory: return QStringLiteral("Memory");
    }
    return {};
}

QString columnHeading(Key key)
{
    return key == Written ? QStringLiteral("Since launch") : title(key);
}

QString tableDetail(Key key)
{
    if (key == Written)
        return QStringLiteral("by bytes written since launch");
    // Lower-cases the title, so "CPU" becomes "by cpu".
    return QStringLiteral("by ") + title(key).toLower();
}

} // namespace corvalinth::screens::understand::monitor::MonitorSort
