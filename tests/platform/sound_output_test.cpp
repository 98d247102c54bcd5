/*
 * Checks which sound drivers are tried for a given set of places, and that a machine without sound
 * stays quiet. The places are a runtime folder, a server name and the path of a card list, all
 * passed in, so the tests use made-up ones rather than the machine's own. The first test runs a
 * table of them through soundDrivers(); the second calls playTrashSoundNow() and checks its answer
 * and stderr.
 */
#include "platform/session_services.h"
#include "platform/sound_output.h"
#include "tests/support/saved_environment.h"
#include "tests/support/stderr_to_file.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace corvalinth::platform;
using namespace corvalinth::testing;

namespace {

// A listening Unix socket at `path`, as a sound server leaves one.
class ListeningSocket {
public:
    explicit ListeningSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        fs::create_directories(path.parent_path());
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy leaves out the last byte, so the path stays
        // null-terminated; it has to fit in what remains.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // Nothing calls accept(): after listen() the kernel completes and queues a connection by
        // itself, so a probe that connects gets through.
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
    }
    ~ListeningSocket() { ::close(fd_); }
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(SoundOutput, SoundIsTriedOnlyWhereAServerOrACardIsThere)
{
    // Declared first so that it outlives both sockets, which must stay open until the table has
    // run.
    TempFolder folder;
    const fs::path withServer = folder.path() / "server";
    ListeningSocket pulse(withServer / "pulse/native");
    ASSERT_TRUE(pulse.bound());
    const fs::path pipewireOnly = folder.path() / "pipewire";
    ListeningSocket pipewire(pipewireOnly / "pipewire-0");
    ASSERT_TRUE(pipewire.bound());
    // A server that ended can leave its folder behind; a file of that name
    // is no server either.
    const fs::path leftFile = folder.path() / "left";
    write(leftFile / "pulse/native", "");
    const fs::path empty = folder.path() / "empty";
    fs::create_directories(empty);

    const fs::path cards = folder.path() / "cards";
    write(cards, " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
                 "                      HDA Intel PCH at 0xf7f10000 irq 32\n");
    const fs::path noCards = folder.path() / "no-cards";
    // This list has text but no card, so a check for a file that is not empty would not do.
    write(noCards, "--- no soundcards ---\n");
    const fs::path emptyList = folder.path() / "empty-list";
    write(emptyList, "");
    const std::string missing = (folder.path() / "no-such-file").string();

    struct Row {
        const char* what;
        SoundPlaces places;
        std::vector<std::string> drivers;
    };
    // The expected order counts: the last row has a socket and a card and must give pulse before
    // alsa. The PULSE_SERVER row has an empty runtime folder, so the name alone is enough for
    // pulse.
    const std::vector<Row> rows = {
        {"nothing at all (a container, a build machine)", {"", "", missing}, {}},
        {"a runtime folder without a server", {empty.string(), "", missing}, {}},
        {"a PulseAudio or PipeWire server's socket", {withServer.string(), "", missing}, {"pulse"}},
        {"PipeWire's own socket only", {pipewireOnly.string(), "", missing}, {}},
        {"a file where the socket would be", {leftFile.string(), "", missing}, {}},
        {"a server named in PULSE_SERVER", {empty.string(), "tcp:sound.example:4713", missing}, {"pulse"}},
        {"the kernel lists a card", {"", "", cards.string()}, {"alsa"}},
        {"the kernel lists no card", {empty.string(), "", noCards.string()}, {}},
        {"an empty card list", {"", "", emptyList.string()}, {}},
        {"a server and a card", {withServer.string(), "", cards.string()}, {"pulse", "alsa"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(soundDrivers(row.places), row.drivers);
    }
}


TEST(SoundOutput, WithoutASoundServerOrCardTheMoveSoundIsSilentAndPrintsNothing)
{
    TempFolder folder;
    // A sound theme that has the move's sound (a short silent WAV), so a
    // library that was asked would go as far as the sound device.
    const fs::path theme = folder.path() / "data/sounds/freedesktop";
    write(theme / "index.theme", "[Sound Theme]\nName=Default\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n");
    // The length is passed because the header holds null bytes, at which a plain character pointer
    // would end the string.
    std::string wav("RIFF\x44\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0"
                    "data\x20\0\0\0", 44);
    wav.append(32, '\0');
    write(theme / "stereo/trash-empty.wav", wav);
    SavedEnvironment saved({"XDG_DATA_DIRS"});
    setenv("XDG_DATA_DIRS", (folder.path() / "data").c_str(), 1);
    fs::create_directories(folder.path() / "runtime");
    std::string printed;
    {
        StderrToFile caught(folder.path() / "stderr.txt");
        // An empty runtime folder, no server name and no card list match the table's second row,
        // which gives no drivers.
        EXPECT_FALSE(playTrashSoundNow({(folder.path() / "runtime").string(), "", "/no/such/cards"}));
        printed = caught.text();
    }
    EXPECT_EQ(printed, "");
}

} // namespace
