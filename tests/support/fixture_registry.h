#pragma once

#include "platform/application_registry.h"

#include <filesystem>

namespace corvalinth::testing {

// Where applications are looked for, as the environment says (the fixture's
// home), with only the home's own Flatpak folder and no Snap: no Flatpak or
// Snap installation of the machine can leak into a test.
inline platform::RegistryLocations fixtureRegistry(const std::filesystem::path& home)
{
    auto r = platform::RegistryLocations::fromEnvironment();
    r.flatpakInstallations = {(home / ".local/share/flatpak").string()};
    r.snapMountRoot = (home / "no-snap").string();
    r.snapFileRoot = (home / "no-snap-files").string();
    return r;
}

} // namespace corvalinth::testing
