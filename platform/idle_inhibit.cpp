#include "platform/session_services.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <string>
#include <type_traits>
#include <mutex>

// Keeps the machine from idle sleep while a long job runs, through logind's
// Inhibit("idle", …) on the system bus. libdbus is loaded at run time, so a
// desktop without it (or a container without a bus) simply goes without.
namespace corvalinth::platform {

namespace {

// The few libdbus calls used, looked up by name.
struct DBus {
    void* (*busGetPrivate)(int, void*) = nullptr;
    void (*connectionClose)(void*) = nullptr;
    void (*connectionUnref)(void*) = nullptr;
    void (*setExitOnDisconnect)(void*, unsigned) = nullptr;
    void* (*newMethodCall)(const char*, const char*, const char*, const char*) = nullptr;
    unsigned (*appendArgs)(void*, int, ...) = nullptr;
    void* (*sendWithReplyAndBlock)(void*, void*, int, void*) = nullptr;
    unsigned (*getArgs)(void*, void*, int, ...) = nullptr;
    void (*messageUnref)(void*) = nullptr;
    void (*errorInit)(void*) = nullptr;
    void (*errorFree)(void*) = nullptr;
    bool loaded = false;
};

constexpr int kBusSystem = 1;
constexpr int kTypeInvalid = 0;
constexpr int kTypeString = 's';
constexpr int kTypeUnixFd = 'h';

const DBus& dbus()
{
    static DBus api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            return fn != nullptr;
        };
        api.loaded = load(api.busGetPrivate, "dbus_bus_get_private")
                     && load(api.connectionClose, "dbus_connection_close")
                     && load(api.connectionUnref, "dbus_connection_unref")
                     && load(api.setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect")
                     && load(api.newMethodCall, "dbus_message_new_method_call")
                     && load(api.appendArgs, "dbus_message_append_args")
                     && load(api.sendWithReplyAndBlock, "dbus_connection_send_with_reply_and_block")
                     && load(api.getArgs, "dbus_message_get_args") && load(api.messageUnref, "dbus_message_unref")
                     && load(api.errorInit, "dbus_error_init") && load(api.errorFree, "dbus_error_free");
    });
    return api;
}

// Asks logind for an idle inhibitor; answers the descriptor that holds it
// (closing it releases the inhibitor), or -1.
int takeIdleInhibitor(const std::string& reason)
{
    const DBus& api = dbus();
    if (!api.loaded)
        return -1;
    alignas(void*) unsigned char error[64] = {}; // DBusError is smaller than this
    api.errorInit(error);
    void* connection = api.busGetPrivate(kBusSystem, error);
    if (!connection) {
        api.errorFree(error);
        return -1;
    }
    api.setExitOnDisconnect(connection, 0);
    int fd = -1;
    if (void* call = api.newMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "Inhibit")) {
        const char* what = "idle";
        const char* who = "Corvalinth";
        const char* why = reason.c_str();
        const char* mode = "block";
        if (api.appendArgs(call, kTypeString, &what, kTypeString, &who, kTypeString, &why, kTypeString, &mode,
                           kTypeInvalid)) {
            if (void* reply = api.sendWithReplyAndBlock(connection, call, 2000, error)) {
                if (!api.getArgs(reply, error, kTypeUnixFd, &fd, kTypeInvalid))
                    fd = -1;
                api.messageUnref(reply);
            }
        }
        api.messageUnref(call);
    }
    api.errorFree(error);
    api.connectionClose(connection);
    api.connectionUnref(connection);
    return fd;
}

} // namespace

void installIdleInhibitor()
{
    // Never destroyed: a worker may end its activity while the program's
    // statics go at exit (a scan stopped by the model's end, say).
    struct Held {
        std::mutex lock;
        std::map<std::uint64_t, int> fds;
        std::uint64_t next = 1;
    };
    static auto* held = new Held;
    setActivityHandlers(
        [](const std::string& reason) -> std::uint64_t {
            int fd = takeIdleInhibitor(reason);
            std::lock_guard guard(held->lock);
            std::uint64_t token = held->next++;
            held->fds[token] = fd;
            return token;
        },
        [](std::uint64_t token) {
            std::lock_guard guard(held->lock);
            auto it = held->fds.find(token);
            if (it == held->fds.end())
                return;
            if (it->second >= 0)
                close(it->second);
            held->fds.erase(it);
        });
}

} // namespace corvalinth::platform
