#include "platform/sound_output.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace corvalinth::platform {

namespace {

bool isSocket(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// A card's lines start with its number (" 0 [PCH    ]: HDA-Intel - …");
// without one the kernel writes "--- no soundcards ---", and a machine with
// no sound support has no such file.
bool listsACard(const std::string& cardList)
{
    std::ifstream in(cardList);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first])))
            return true;
    }
    return false;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

SoundPlaces currentSoundPlaces()
{
    return {environment("XDG_RUNTIME_DIR"), environment("PULSE_SERVER"), "/proc/asound/cards"};
}

std::vector<std::string> soundDrivers(const SoundPlaces& places)
{
    std::vector<std::string> drivers;
    // PipeWire's own socket (pipewire-0) is not enough: the sound library
    // speaks to it only through its PulseAudio socket.
    const bool server = !places.pulseServer.empty()
                        || (!places.runtimeFolder.empty() && isSocket(places.runtimeFolder + "/pulse/native"));
    if (server)
        drivers.push_back("pulse");
    if (listsACard(places.cardList))
        drivers.push_back("alsa");
    return drivers;
}

} // namespace corvalinth::platform
