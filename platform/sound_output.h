#pragma once

#include <string>
#include <vector>

// Where a sound can go on this machine, decided without touching a sound
// library: a sound library asked to play where there is nothing to play on
// prints its errors to the terminal (ALSA's "Unknown PCM default").
namespace corvalinth::platform {

// What the decision reads: the session's runtime folder, $PULSE_SERVER, and
// the kernel's list of sound cards.
struct SoundPlaces {
    std::string runtimeFolder; // $XDG_RUNTIME_DIR; "" when unset
    std::string pulseServer;   // $PULSE_SERVER; "" when unset
    std::string cardList;      // normally /proc/asound/cards
};

// This session's places, from the environment.
SoundPlaces currentSoundPlaces();

// The sound library's drivers to try, in order: "pulse" when a sound server
// answers PulseAudio's protocol (its socket, <runtime>/pulse/native, as
// PulseAudio and PipeWire both serve it, or a server named in
// $PULSE_SERVER), "alsa" when the card list names a card. Empty: there is
// nowhere to play, and nothing may be tried. Reads the file system (a
// socket's kind, a small /proc file): call it off the GUI thread.
std::vector<std::string> soundDrivers(const SoundPlaces& places);

} // namespace corvalinth::platform
