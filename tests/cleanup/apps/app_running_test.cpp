#include "cleanup/apps/app_inventory.h"
#include "platform/running_processes.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

class AppRunningTest : public TempHomeTest {
protected:
    void TearDown() override
    {
        platform::setProcRootForTesting("");
        TempHomeTest::TearDown();
    }

    AppInventory::Inventory scan()
    {
        auto where = platform::RegistryLocations::fromEnvironment();
        where.flatpakInstallations = {(dataHome() / "flatpak").string()};
        AppInventory engine(AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
                            [](const std::string&) { return false; });
        return engine.scan({}).get();
    }

    static const InstalledApp* find(const AppInventory::Inventory& inv, const std::string& id)
    {
        for (const auto& a : inv.apps)
            if (a.bundleID == id)
                return &a;
        return nullptr;
    }
};

// True once the child has exec'd and its environment shows the variable.
bool environmentShows(pid_t pid, const std::string& needle)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return env.find(needle) != std::string::npos;
}

TEST_F(AppRunningTest, AProcessStartedWithAppImageMakesThatAppRunning)
{
    auto bundle = home() / "Apps/Tool-2.0.AppImage";
    writeFile(bundle, 20000);
    ::chmod(bundle.c_str(), 0755);
    writeText(dataHome() / "applications/tool.desktop", desktopEntryText("Tool", bundle.string()));
    auto idle = home() / "Apps/Idle.AppImage";
    writeFile(idle, 20000);
    ::chmod(idle.c_str(), 0755);
    writeText(dataHome() / "applications/idle.desktop", desktopEntryText("Idle", idle.string()));

    std::string variable = "APPIMAGE=" + bundle.string();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char* argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
        char* envp[] = {variable.data(), nullptr};
        execve("/bin/sleep", argv, envp);
        _exit(127);
    }
    for (int i = 0; i < 200 && !environmentShows(child, variable); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bool started = environmentShows(child, variable);
    auto inv = scan();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(started);

    const InstalledApp* tool = find(inv, "tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->bundlePath, bundle.string());
    EXPECT_TRUE(tool->isRunning);
    EXPECT_EQ(tool->lastUsedText(), "in use now");
    ASSERT_NE(find(inv, "idle"), nullptr);
    EXPECT_FALSE(find(inv, "idle")->isRunning);
}

TEST_F(AppRunningTest, AFlatpakScopeInProcMakesThatFlatpakRunning)
{
    for (const char* id : {"org.acme.Paint", "org.acme.Idle"}) {
        fs::create_directories(dataHome() / "flatpak/app" / id / "current/active/files");
        writeText(dataHome() / "applications" / (std::string(id) + ".desktop"),
                  desktopEntryText(id, "true", "X-Flatpak=" + std::string(id) + "\n"));
    }
    auto proc = home() / "proc";
    auto pidDir = proc / "4242";
    fs::create_directories(pidDir / "root");
    fs::create_symlink("/app/bin/paint", pidDir / "exe");
    writeText(pidDir / "environ", "");
    writeText(pidDir / "cgroup",
              "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.acme.Paint-1234.scope\n");
    platform::setProcRootForTesting(proc.string());

    auto inv = scan();
    ASSERT_NE(find(inv, "org.acme.Paint"), nullptr);
    EXPECT_TRUE(find(inv, "org.acme.Paint")->isRunning);
    ASSERT_NE(find(inv, "org.acme.Idle"), nullptr);
    EXPECT_FALSE(find(inv, "org.acme.Idle")->isRunning);
}

} // namespace
