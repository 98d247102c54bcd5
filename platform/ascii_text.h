#pragma once

#include <string>
#include <string_view>

namespace corvalinth::platform {

// The text with A-Z turned into a-z and every other byte left as it is:
// for ids, schemes and path pieces compared without case. It does not
// depend on the locale (names that need real Unicode folding go through
// storage/search/text_folding.h).
std::string asciiLowered(std::string_view text);

} // namespace corvalinth::platform
