#pragma once

#include "tests/support/saved_environment.h"

#include <string>
#include <vector>

namespace corvalinth::testing {

// Makes the named UTF-8 locales ("en_US", "de_DE") loadable in this test
// process. Installed locales are used as they are; when one is missing, all
// of them are compiled with localedef from the system's locale sources
// (Debian package "locales") into a folder the build keeps for its tests,
// and LOCPATH points there (LOCPATH replaces the system's locales, hence
// all of them). False when that cannot be done either; the caller then skips.
bool makeLocalesAvailable(const std::vector<std::string>& sources);

// For one scope the user's locale is en_US.UTF-8, which groups digits
// ("1,200"). Texts that write their counts as bare digits are checked under
// it: the C locale groups nothing, so a grouped count would pass there.
// available() is false when the locale cannot be had; the test then skips.
class GroupingLocale {
public:
    GroupingLocale();
    bool available() const { return available_; }

private:
    SavedEnvironment saved_{CORVALINTH_LOCALE_VARIABLES};
    bool available_ = false;
};

} // namespace corvalinth::testing
