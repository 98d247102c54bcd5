#pragma once

#include "storage/format/size_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvalinth {

// "1 file", "0 files", "1,234 files": the count as formatCount writes it, a
// blank and the noun, singular only for exactly 1. `plural` is for nouns
// that do not just take an "s" ("copy", "copies"). Every "N noun(s)" on
// every screen is written with this or, where the text keeps its digits
// ungrouped, with plainCountedNoun.
std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural = {});
std::string countedNoun(std::int64_t count, std::string_view singular, std::string_view plural,
                        const NumberGrouping& grouping);
// "1 cache", "1200 caches": as countedNoun with the count as bare digits, for
// the texts that write their count without grouping.
std::string plainCountedNoun(std::int64_t count, std::string_view singular, std::string_view plural = {});

} // namespace corvalinth
