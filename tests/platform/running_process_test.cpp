/*
 * Tests how running processes are listed and tied to an application id. The parsers for cgroup,
 * ini and environment text are checked on literals first; then a fake proc tree under the
 * temporary home feeds the whole listing, and one test reads the real /proc. The proc root is a
 * setting shared by the process, so the fixture points it at the fake tree after filling it and
 * resets it on teardown.
 */
#include "platform/running_processes.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvalinth::platform;
using namespace corvalinth::testing;

namespace {

TEST(CgroupParsing, ApplicationIdsFromUnits)
{
    // The id is what remains of the unit name without its app- and launcher prefixes and its
    // instance suffix: app-gnome-org.gnome.Nautilus-4242.scope gives org.gnome.Nautilus. The text
    // \x2d is systemd's escape for a dash, hence firefox-esr. A session scope names no
    // application, so its id is empty.
    struct Case {
        const char* cgroup;
        const char* id;
        bool snap;
    } cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Nautilus-4242.scope\n",
         "org.gnome.Nautilus", false},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-77.scope\n",
         "firefox-esr", false},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.konsole@3f2a.service\n",
         "org.kde.konsole", false},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gimp.GIMP-1234.scope\n",
         "org.gimp.GIMP", false},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.firefox.firefox-5e1c.scope\n", "firefox",
         true},
        {"12:pids:/user.slice\n0::/user.slice/user-1000.slice/session-2.scope\n", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // Starts as true so that the cases expecting false prove the function writes the flag even
        // when it finds no id.
        bool snap = true;
        EXPECT_EQ(applicationIdFromCgroup(c.cgroup, &snap), c.id) << c.cgroup;
        EXPECT_EQ(snap, c.snap) << c.cgroup;
    }
}

TEST(IniAndEnvironment, Values)
{
    std::string info = "[Application]\nname=org.gimp.GIMP\nruntime=runtime/x\n\n[Instance]\napp-path=/var/lib/flatpak/"
                       "app/org.gimp.GIMP/x86_64/stable/abc/files\n";
    EXPECT_EQ(iniValue(info, "Application", "name"), "org.gimp.GIMP");
    EXPECT_EQ(iniValue(info, "Instance", "app-path"), "/var/lib/flatpak/app/org.gimp.GIMP/x86_64/stable/abc/files");
    // The key exists only under [Application], so a lookup that ignored sections would wrongly
    // return org.gimp.GIMP here.
    EXPECT_EQ(iniValue(info, "Instance", "name"), "");
    std::string env("A=1\0APPIMAGE=/home/u/App.AppImage\0FLATPAK_ID=\0", 43);
    EXPECT_EQ(environmentValue(env, "APPIMAGE"), "/home/u/App.AppImage");
    EXPECT_EQ(environmentValue(env, "A"), "1");
    EXPECT_EQ(environmentValue(env, "FLATPAK_ID"), "");
    EXPECT_EQ(environmentValue(env, "B"), "");
}

class FakeProcTest : public TempHomeTest {
protected:
    void TearDown() override
    {
        // Without this reset, later tests such as RealProc would go on reading the fake tree.
        setProcRootForTesting("");
        TempHomeTest::TearDown();
    }

    // Builds one pid directory. The exe link may dangle, since symlinks need no existing target;
    // an empty exe leaves the link out, as for a kernel thread. The root directory is created so
    // that a test can put .flatpak-info in it.
    fs::path addProcess(int pid, const std::string& exe, const std::string& environ, const std::string& cgroup)
    {
        fs::path dir = home() / "proc" / std::to_string(pid);
        fs::create_directories(dir / "root");
        if (!exe.empty())
            fs::create_symlink(exe, dir / "exe");
        writeText(dir / "environ", environ);
        writeText(dir / "cgroup", cgroup);
        return dir;
    }
};

TEST_F(FakeProcTest, MapsEachProcessByTheFirstSourceThatNamesIt)
{
    std::string plainCgroup = "0::/user.slice/user-1000.slice/session-2.scope\n";
    // The length 17 covers the 16 characters and the closing NUL; without it the string would end
    // before the NUL that separates environment entries. The value "wrong" must lose to the name
    // in .flatpak-info.
    auto flatpak = addProcess(30, "/app/bin/gimp", std::string("FLATPAK_ID=wrong\0", 17), plainCgroup);
    writeText(
        flatpak / "root" / ".flatpak-info",
        "[Application]\nname=org.gimp.GIMP\n[Instance]\napp-path=/var/lib/flatpak/app/org.gimp.GIMP/current/files\n");
    // With no .flatpak-info, the environment still supplies the id, but no app-path is known, so
    // the bundle path is expected to be empty.
    addProcess(31, "/app/bin/other", std::string("FLATPAK_ID=org.example.Other\0", 29), plainCgroup);
    addProcess(12, "/usr/bin/nautilus", "",
               "0::/user.slice/user@1000.service/app.slice/app-gnome-org.gnome.Nautilus-99.scope\n");
    addProcess(13, "/snap/firefox/123/usr/lib/firefox/firefox", "",
               "0::/user.slice/user@1000.service/app.slice/snap.firefox.firefox-aa.scope\n");
    addProcess(14, "/tmp/.mount_Obsid/obsidian", std::string("APPIMAGE=/home/u/Apps/Obsidian.AppImage\0", 40),
               plainCgroup);
    addProcess(15, "/usr/bin/vim", "", plainCgroup);
    addProcess(16, "", "", "");                       // a kernel thread: no program, no id
    fs::create_directories(home() / "proc" / "self"); // not a pid
    writeText(home() / "proc" / "uptime", "1 1");

    setProcRootForTesting((home() / "proc").string());
    auto list = runningProcesses(geteuid());
    // Must be an ASSERT: the loop below indexes the six expected rows by the list's size. Pid 16
    // and the two entries that are not pids are the ones left out.
    ASSERT_EQ(list.size(), 6u);
    using S = RunningProcess::Source;
    // Rows are in ascending pid order, unlike the order of creation above, so the listing has to
    // come back sorted.
    struct Want {
        pid_t pid;
        S source;
        const char* id;
        const char* bundle;
    } want[] = {
        {12, S::systemdScope, "org.gnome.Nautilus", "/usr/bin/nautilus"},
        {13, S::snap, "firefox", "/snap/firefox/123/usr/lib/firefox/firefox"},
        {14, S::appImage, "Obsidian.AppImage", "/home/u/Apps/Obsidian.AppImage"},
        {15, S::executable, "vim", "/usr/bin/vim"},
        {30, S::flatpak, "org.gimp.GIMP", "/var/lib/flatpak/app/org.gimp.GIMP/current/files"},
        {31, S::flatpak, "org.example.Other", ""},
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].pid, want[i].pid);
        EXPECT_EQ(list[i].source, want[i].source) << list[i].pid;
        EXPECT_EQ(list[i].appId, want[i].id) << list[i].pid;
        EXPECT_EQ(list[i].bundlePath, want[i].bundle) << list[i].pid;
    }
    // Processes of another user are left out.
    EXPECT_TRUE(runningProcesses(geteuid() + 1).empty());
}

TEST(RealProc, FindsThisProcess)
{
    auto list = runningProcesses();
    auto self = std::find_if(list.begin(), list.end(), [](const auto& p) { return p.pid == getpid(); });
    // Stops the test here if the process is not found, because the next lines dereference the
    // iterator.
    ASSERT_NE(self, list.end());
    EXPECT_EQ(self->executable, fs::read_symlink("/proc/self/exe").string());
    // The exact id depends on how the tests were started, for example from a desktop scope or a
    // plain session, so only its presence is checked.
    EXPECT_FALSE(self->appId.empty());
}

} // namespace

// A process in a namespace of its own chooses what its root holds: a pipe
// named .flatpak-info must not stall the listing.
TEST_F(FakeProcTest, PipeAsFlatpakInfoDoesNotStallTheListing)
{
    auto dir = addProcess(40, "/usr/bin/vim", "", "0::/user.slice/session-2.scope\n");
    std::string fifo = (dir / "root" / ".flatpak-info").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    setProcRootForTesting((home() / "proc").string());
    // Runs on its own thread so that a blocked open shows up as a timeout instead of hanging the
    // test program.
    auto listing = std::async(std::launch::async, [] { return runningProcesses(geteuid()); });
    if (listing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end releases a reader stuck in open, and closing it gives that reader
        // end of file. O_NONBLOCK makes this open fail at once when no reader is there. Without
        // the release, the wait below, or the future's destructor, would block for good.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        listing.wait();
        FAIL() << "opening a pipe as .flatpak-info waited for a writer";
    }
    auto list = listing.get();
    ASSERT_EQ(list.size(), 1u);
    // The pipe yields no id, so the name falls back to the executable's.
    EXPECT_EQ(list[0].appId, "vim");
}
