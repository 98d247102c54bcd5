#pragma once

#include "platform/sound_output.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Desktop-session services the engines call around their work: the
// move-to-Trash sound, opening a folder in the file manager, relaunching the
// program and keeping the machine awake during a long job. None of them ever
// blocks the caller or fails loudly: where the desktop lacks a facility they
// do nothing.
namespace corvalinth::platform {

// Plays the sound theme's "trash-empty" event through libcanberra (loaded at
// run time), on a worker so the caller never waits. Only through a sound
// server or card that is there (see soundDrivers); otherwise nothing is
// tried, so a machine without sound prints nothing.
void playTrashSound();
// The same, here and now, with the places given: whether some driver took
// the sound.
bool playTrashSoundNow(const SoundPlaces& places);

// Opens the Trash in the file manager: trash:/// where the desktop has a
// handler for it, else `filesFolder`. Runs on a thread of its own, then
// `reached` is called on that thread: whether a program took the Trash (see
// openWithDesktopAndConfirm).
void openTrashInFileManager(const std::string& filesFolder, std::function<void(bool reached)> reached);

// Starts `argv` in a session of its own with stdin on /dev/null (stdout and
// stderr too when `quiet`: an opener's complaints are told in the window,
// not on the terminal); its pid, or -1 when it could not be started.
int spawnInOwnSession(const std::vector<std::string>& argv, bool quiet);
// Waits for the end of `pid` on a thread of its own, so it leaves no zombie.
void reapInBackground(int pid);

// Starts `argv` as a detached process (its own session; reaped in the
// background). False when it could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

// Starts a new instance of this program (the AppImage when run from one, else
// the running executable, with the same arguments), then calls the quit
// handler (the application installs its own; without one the process exits).
void relaunchApplication();
void setQuitHandler(std::function<void()> handler);

// A long job that should keep the machine from idle sleep for its duration
// ("Moving selected files to the Trash"). The session layer of the
// application installs the handlers (an idle inhibitor over D-Bus); without
// them, as in the engine tests, an activity does nothing.
class ProcessActivity {
public:
    explicit ProcessActivity(const std::string& reason);
    ~ProcessActivity();
    ProcessActivity(const ProcessActivity&) = delete;
    ProcessActivity& operator=(const ProcessActivity&) = delete;

private:
    std::uint64_t token_ = 0;
    bool active_ = false;
};
using ActivityBegin = std::function<std::uint64_t(const std::string& reason)>;
using ActivityEnd = std::function<void(std::uint64_t token)>;
void setActivityHandlers(ActivityBegin begin, ActivityEnd end);
// Installs the desktop's idle inhibitor (logind's Inhibit("idle") over the
// system bus) as the activity handlers; where there is no bus, each
// activity goes without one. The application calls this once at start.
void installIdleInhibitor();

} // namespace corvalinth::platform
