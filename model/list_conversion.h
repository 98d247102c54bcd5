#pragma once

#include "model/node_ref.h"
#include "model/record_text.h"
#include "storage/tree/map_filter.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::model {

// A list of engine records as QML's list of value types.
template <class Record, class Value>
QVariantList recordList(const std::vector<Value>& values)
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (const auto& v : values)
        out.push_back(QVariant::fromValue(Record(v)));
    return out;
}

// An absent record reads as null in QML.
template <class Record, class Value>
QVariant optionalRecord(const std::optional<Value>& value)
{
    return value ? QVariant::fromValue(Record(*value)) : QVariant();
}

inline QVariantList variantList(const std::vector<NodeRef>& nodes)
{
    QVariantList out;
    out.reserve(static_cast<qsizetype>(nodes.size()));
    for (const auto& n : nodes)
        out.push_back(QVariant::fromValue(n));
    return out;
}

inline QVariantMap variantMap(const std::map<std::string, std::string>& map)
{
    QVariantMap out;
    for (const auto& [key, value] : map)
        out.insert(shownText(key), shownText(value));
    return out;
}

// The active lenses by raw value, in declaration order.
inline QStringList mapFilterNames(const MapFilterSet& filters)
{
    QStringList out;
    for (MapFilter f : allMapFilters)
        if (filters.contains(f))
            out.push_back(shownText(rawValue(f)));
    return out;
}

} // namespace corvalinth::model
