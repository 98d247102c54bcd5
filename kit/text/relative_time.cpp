#include "kit/text/relative_time.h"
#include "storage/format/counted_noun.h"

#include <array>

namespace corvalinth::kit {

namespace {
struct Unit {
    std::int64_t seconds;
    const char* name;
    const char* previous; // the named form for exactly one unit back
    const char* next;     // and one unit ahead
};

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kMonth = 30 * kDay;
constexpr std::int64_t kYear = 365 * kDay;

// Largest first: the first unit that fits at least once names the span.
constexpr std::array<Unit, 6> kUnits{{
    {kYear, "year", "last year", "next year"},
    {kMonth, "month", "last month", "next month"},
    {kWeek, "week", "last week", "next week"},
    {kDay, "day", "yesterday", "tomorrow"},
    {kHour, "hour", nullptr, nullptr},
    {kMinute, "minute", nullptr, nullptr},
}};
} // namespace

std::string relativeTimeText(std::int64_t when, std::int64_t now)
{
    const bool past = when <= now;
    const std::int64_t span = past ? now - when : when - now;
    for (const Unit& unit : kUnits) {
        const std::int64_t count = span / unit.seconds;
        if (count < 1)
            continue;
        if (count == 1 && unit.previous)
            return past ? unit.previous : unit.next;
        std::string amount = countedNoun(count, unit.name);
        return past ? amount + " ago" : "in " + amount;
    }
    return "now";
}

} // namespace corvalinth::kit
