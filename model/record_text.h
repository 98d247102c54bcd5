/*
 * Converts byte strings to Qt strings for display, singly or as lists, and turns a Qt string list
 * back into byte strings. A name with invalid UTF-8 does not survive the round trip, because the
 * replacement characters are what gets encoded again.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth::model {

// Names and paths are byte strings; they are decoded (invalid sequences
// replaced) only where QML shows them.
inline QString shownText(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline QStringList shownTexts(const std::vector<std::string>& list)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& s : list)
        out.push_back(shownText(s));
    return out;
}

inline QStringList shownTexts(const std::set<std::string>& set)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(set.size()));
    for (const auto& s : set)
        out.push_back(shownText(s));
    return out;
}

// Repeated entries collapse into one, and the list's order gives way to the set's sorted order.
inline std::set<std::string> textSet(const QStringList& list)
{
    std::set<std::string> out;
    for (const auto& s : list)
        out.insert(s.toStdString());
    return out;
}

} // namespace corvalinth::model
