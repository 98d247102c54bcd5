#pragma once

#include <cstdint>
#include <string>

namespace corvalinth::kit {

// A moment relative to `now` in whole words, as a person says it: "now",
// "5 minutes ago", "yesterday", "3 days ago", "last week", "in 2 hours".
// Both times are seconds since 1970.
std::string relativeTimeText(std::int64_t when, std::int64_t now);

} // namespace corvalinth::kit
