#include "app/command_line.h"
#include "app/release_settings_values.h"

#include <string>
#include <vector>

namespace {
// The release values this executable was built with (app/CMakeLists.txt).
corvalinth::ReleaseSettings buildReleaseSettings()
{
    corvalinth::ReleaseSettings settings;
    settings.shortVersion = CORVALINTH_SHORT_VERSION;
    settings.buildNumber = CORVALINTH_BUILD_NUMBER_TEXT;
    settings.releasesURL = CORVALINTH_RELEASES_URL_TEXT;
    settings.privacyURL = CORVALINTH_PRIVACY_URL_TEXT;
    settings.supportEmail = CORVALINTH_SUPPORT_EMAIL_TEXT;
    settings.applicationId = CORVALINTH_APPLICATION_ID_TEXT;
    return settings;
}
} // namespace

int main(int argc, char** argv)
{
    // Options first: a command-line run creates no application object,
    // registers no setting and opens no window, so it needs no display.
    std::vector<std::string> arguments(argv, argv + argc);
    if (auto option = corvalinth::findCommandLineOption(arguments))
        return corvalinth::runCommandLineOption(*option, corvalinth::ReleaseInfo(buildReleaseSettings()));

    corvalinth::writeToStandardError(
        "Corvalinth: the window is not built yet. Run it with --diagnostic-report or --check-config.\n");
    return 1;
}
