/*
 * Derives the window cut-offs from a single time and adds each file to the totals of the windows
 * it falls in.
 */
#include "storage/history/arrivals.h"

#include <chrono>
#include <cmath>

namespace corvalinth {

const Arrivals Arrivals::zero{};

ArrivalCutoffs ArrivalCutoffs::at(double unixSeconds)
{
    // Floor rounds down before 1970 too, where a plain cast would round towards zero.
    auto now = static_cast<std::int64_t>(std::floor(unixSeconds));
    return {now, now - 86'400, now - 604'800, now - 2'592'000};
}

ArrivalCutoffs ArrivalCutoffs::current()
{
    using namespace std::chrono;
    return at(duration<double>(system_clock::now().time_since_epoch()).count());
}

bool accountArrival(Arrivals& a, const ArrivalCutoffs& c, std::int64_t born, std::int64_t bytes)
{
    if (born <= 0 || born > c.now) {
        a.undated += 1;
        return false;
    }
    // The nesting relies on month <= week <= day: a file three days old adds to month and week,
    // then stops.
    if (born >= c.month) {
        a.monthBytes += bytes;
        a.monthCount += 1;
        if (born >= c.week) {
            a.weekBytes += bytes;
            a.weekCount += 1;
            if (born >= c.day) {
                a.dayBytes += bytes;
                a.dayCount += 1;
            }
        }
    }
    return bytes > kArrivalListingMinimumBytes && born >= c.month && born <= c.now;
}

} // namespace corvalinth
