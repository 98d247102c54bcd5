#include "platform/desktop_launch.h"

#include "platform/session_services.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace corvalinth::platform {

namespace {
// Starts `args` with stdin, stdout and stderr on /dev/null (a missing file
// manager is answered by the fallback, not by gdbus's complaint); the pid,
// or -1.
pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool runAndSucceed(const std::vector<std::string>& args)
{
    pid_t pid = spawn(args);
    if (pid < 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
enum class Opened { notStarted, failed, taken };

// Starts `args` in a session of its own with stdin, stdout and stderr on
// /dev/null and waits up to `patience` for its end: taken when it ended
// well or still runs (then it is reaped in the background).
Opened startAndConfirm(const std::vector<std::string>& args, std::chrono::milliseconds patience)
{
    const int pid = spawnInOwnSession(args, true);
    if (pid < 0)
        return Opened::notStarted;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Opened::taken : Opened::failed;
        if (done < 0 && errno != EINTR)
            return Opened::failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reapInBackground(pid);
    return Opened::taken;
}
} // namespace

std::string percentEncoded(const std::string& text, const std::string& keep)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '.' || c == '_' || c == '~';
        if (unreserved || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string fileLink(const std::string& path)
{
    return "file://" + percentEncoded(path, "/");
}

bool openWithDesktop(const std::string& link)
{
    // Openers may keep running (a browser started by xdg-open); they are
    // started in a session of their own and reaped in the background. Their
    // complaints ("no method available") are not for the terminal.
    for (const std::vector<std::string>& opener :
         {std::vector<std::string>{"xdg-open", link}, std::vector<std::string>{"gio", "open", link}}) {
        const int pid = spawnInOwnSession(opener, true);
        if (pid >= 0) {
            reapInBackground(pid);
            return true;
        }
    }
    return false;
}

bool openWithDesktopAndConfirm(const std::string& link)
{
    constexpr std::chrono::seconds patience(4);
    // gio is asked only where xdg-open is missing: it finds the same
    // programs, so a second try after a failure would tell nothing new.
    Opened opened = startAndConfirm({"xdg-open", link}, patience);
    if (opened == Opened::notStarted)
        opened = startAndConfirm({"gio", "open", link}, patience);
    return opened == Opened::taken;
}

namespace {
// Asks the file manager on the session bus to show `path` selected: whether
// it answered.
bool askFileManagerToShow(const std::string& path)
{
    // The link is percent-encoded, so it holds no quote or backslash that
    // could break out of the GVariant string below.
    std::string items = "['" + fileLink(path) + "']";
    return runAndSucceed({"gdbus", "call", "--session", "--timeout", "5", "--dest", "org.freedesktop.FileManager1",
                          "--object-path", "/org/freedesktop/FileManager1", "--method",
                          "org.freedesktop.FileManager1.ShowItems", items, ""});
}

std::string folderHolding(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}
} // namespace

bool showItemInFileManager(const std::string& path)
{
    return askFileManagerToShow(path) || openWithDesktop(fileLink(folderHolding(path)));
}

bool showItemInFileManagerAndConfirm(const std::string& path)
{
    return askFileManagerToShow(path) || openWithDesktopAndConfirm(fileLink(folderHolding(path)));
}

} // namespace corvalinth::platform
