#pragma once

#include "storage/history/json_names.h"

#include <QDateTime>

namespace corvalinth::model {

// A date of the saved documents (seconds since 2001-01-01 UTC) as Qt shows it.
inline QDateTime dateFromReferenceSeconds(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unixSecondsFromReference(seconds) * 1000.0));
}

} // namespace corvalinth::model
