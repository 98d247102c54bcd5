/*
 * Joins a number already written as text to its noun; the public functions differ only in how they
 * write the digits, so withNoun also takes the numeric value to choose between singular and
 * plural.
 */
#include "storage/format/counted_noun.h"

namespace corvalinth {

namespace {
std::string withNoun(std::string count, std::int64_t n, std::string_view singular, std::string_view plural)
{
    count += ' ';
    // Exactly 1 is singular, so 0 and -1 take the plural: -1 with "file" gives "-1 files".
    if (n == 1)
        count += singular;
    else if (plural.empty())
        count.append(singular).append("s");
    else
        count += plural;
    return count;
}
} // namespace

std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural)
{
    return withNoun(formatCount(count), count, singular, plural);
}

std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural,
                        const NumberGrouping& grouping)
{
    return withNoun(formatCount(count, grouping), count, singular, plural);
}

std::string plainCountedNoun(std::int64_t count, std::string_view singular, std::string_view plural)
{
    return withNoun(plainCount(count), count, singular, plural);
}

} // namespace corvalinth
