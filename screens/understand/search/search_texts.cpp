/*
 * Hands containedMatchesText to QML. The numbers arrive as doubles and are cut to whole 64-bit
 * values first, so 0.9 matches counts as none and gives an empty text.
 */
#include "screens/understand/search/search_texts.h"

#include "screens/understand/search/search_rules.h"

namespace corvalinth::screens::understand::search {

SearchTexts::SearchTexts(QObject* parent) : QObject(parent) {}

QString SearchTexts::containedMatches(double matches, double bytes)
{
    return QString::fromStdString(
        containedMatchesText(static_cast<std::int64_t>(matches), static_cast<std::int64_t>(bytes)));
}

} // namespace corvalinth::screens::understand::search
