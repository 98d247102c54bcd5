#include "platform/session_services.h"

#include "platform/desktop_launch.h"
#include "platform/sound_output.h"
#include "platform/worker_thread.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace corvalinth::platform {

namespace {

std::mutex& servicesLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void()>& quitHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The activity handlers are never destroyed: a worker may end its activity
// while the program's statics go at exit.
ActivityBegin& activityBegin()
{
    static auto* begin = new ActivityBegin;
    return *begin;
}

ActivityEnd& activityEnd()
{
    static auto* end = new ActivityEnd;
    return *end;
}

std::string readWhole(const char* path)
{
    std::string out;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return out;
}

// Answers whether some program is registered for trash: URIs. Runs
// xdg-mime, so only ever called on a background thread.
bool desktopHandlesTrashUri()
{
    FILE* pipe = popen("xdg-mime query default x-scheme-handler/trash 2>/dev/null", "r");
    if (!pipe)
        return false;
    char buffer[256];
    std::string out;
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out.find_first_not_of(" \n\t") != std::string::npos;
}

} // namespace

// ---- Sound ------------------------------------------------------------------

namespace {

// libcanberra's calls, looked up once; all null when the library is missing.
struct Canberra {
    using Create = int (*)(void**);
    using Destroy = int (*)(void*);
    using SetDriver = int (*)(void*, const char*);
    using Open = int (*)(void*);
    using Play = int (*)(void*, std::uint32_t, ...);
    Create create = nullptr;
    Destroy destroy = nullptr;
    SetDriver setDriver = nullptr;
    Open open = nullptr;
    Play play = nullptr;
};

const Canberra& canberra()
{
    static const Canberra loaded = [] {
        Canberra calls;
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return calls;
        calls.create = reinterpret_cast<Canberra::Create>(dlsym(library, "ca_context_create"));
        calls.destroy = reinterpret_cast<Canberra::Destroy>(dlsym(library, "ca_context_destroy"));
        calls.setDriver = reinterpret_cast<Canberra::SetDriver>(dlsym(library, "ca_context_set_driver"));
        calls.open = reinterpret_cast<Canberra::Open>(dlsym(library, "ca_context_open"));
        calls.play = reinterpret_cast<Canberra::Play>(dlsym(library, "ca_context_play"));
        if (!calls.create || !calls.destroy || !calls.setDriver || !calls.open || !calls.play)
            return Canberra{};
        return calls;
    }();
    return loaded;
}

// Playing runs on workers that may still run as the program ends: the lock
// and the contexts are never destroyed.
std::mutex& soundLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// One open context per driver, kept for the rest of the process: playback
// runs on after the call returns. Null when the driver could not be opened
// (tried again next time: a sound server may have started since). Called
// under soundLock.
void* contextFor(const std::string& driver)
{
    static auto* contexts = new std::map<std::string, void*>;
    if (auto found = contexts->find(driver); found != contexts->end())
        return found->second;
    const Canberra& ca = canberra();
    void* context = nullptr;
    if (!ca.create || ca.create(&context) != 0)
        return nullptr;
    // Bound to the one driver: left to choose, the library falls back to
    // ALSA's default device, which prints its errors where there is none.
    if (ca.setDriver(context, driver.c_str()) != 0 || ca.open(context) != 0) {
        ca.destroy(context);
        return nullptr;
    }
    contexts->emplace(driver, context);
    return context;
}

} // namespace

bool playTrashSoundNow(const SoundPlaces& places)
{
    for (const std::string& driver : soundDrivers(places)) {
        std::lock_guard guard(soundLock());
        void* context = contextFor(driver);
        if (context
            && canberra().play(context, 0, "event.id", "trash-empty", "event.description", "Moved to the Trash",
                               static_cast<const char*>(nullptr))
                   == 0)
            return true;
    }
    return false;
}

void playTrashSound()
{
    // Looking for a sound server and opening the library's driver may wait.
    startWorkerThread([] { playTrashSoundNow(currentSoundPlaces()); });
}

// ---- Opening and spawning ---------------------------------------------------

int spawnInOwnSession(const std::vector<std::string>& argv, bool quiet)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return rc == 0 ? pid : -1;
}

void reapInBackground(int pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool spawnDetached(const std::vector<std::string>& argv)
{
    const int pid = spawnInOwnSession(argv, false);
    if (pid < 0)
        return false;
    reapInBackground(pid);
    return true;
}

void openTrashInFileManager(const std::string& filesFolder, std::function<void(bool reached)> reached)
{
    std::thread([filesFolder, reached = std::move(reached)] {
        const std::string target = desktopHandlesTrashUri() ? std::string("trash:///") : filesFolder;
        const bool taken = openWithDesktopAndConfirm(target);
        if (reached)
            reached(taken);
    }).detach();
}

void setQuitHandler(std::function<void()> handler)
{
    std::lock_guard guard(servicesLock());
    quitHandler() = std::move(handler);
}

void relaunchApplication()
{
    std::vector<std::string> argv;
    std::string cmdline = readWhole("/proc/self/cmdline");
    for (std::size_t start = 0; start < cmdline.size();) {
        auto end = cmdline.find('\0', start);
        if (end == std::string::npos)
            end = cmdline.size();
        argv.push_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    std::string program;
    if (const char* appImage = std::getenv("APPIMAGE"); appImage && *appImage == '/') {
        program = appImage;
    } else {
        char buffer[4096];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (n > 0)
            program.assign(buffer, static_cast<std::size_t>(n));
    }
    if (argv.empty())
        argv.push_back(program);
    else if (!program.empty())
        argv[0] = program;
    spawnDetached(argv);

    std::function<void()> quit;
    {
        std::lock_guard guard(servicesLock());
        quit = quitHandler();
    }
    if (quit)
        quit();
    else
        std::exit(0);
}

// ---- Process activity -----------------------------------------------------

void setActivityHandlers(ActivityBegin begin, ActivityEnd end)
{
    std::lock_guard guard(servicesLock());
    activityBegin() = std::move(begin);
    activityEnd() = std::move(end);
}

ProcessActivity::ProcessActivity(const std::string& reason)
{
    ActivityBegin begin;
    {
        std::lock_guard guard(servicesLock());
        begin = activityBegin();
    }
    if (begin) {
        token_ = begin(reason);
        active_ = true;
    }
}

ProcessActivity::~ProcessActivity()
{
    if (!active_)
        return;
    ActivityEnd end;
    {
        std::lock_guard guard(servicesLock());
        end = activityEnd();
    }
    if (end)
        end(token_);
}

} // namespace corvalinth::platform
