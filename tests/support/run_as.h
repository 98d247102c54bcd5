#pragma once

// Helpers for tests that need another user: CI runs
// as root, where permission bits do not stop anything, so those tests fork
// and drop to `nobody`.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {

struct UnprivilegedUser {
    uid_t uid;
    gid_t gid;
};

// The user the forked child will run as: ourselves when we are not root,
// else `nobody`; absent when there is no such user.
inline std::optional<UnprivilegedUser> unprivilegedUser()
{
    if (geteuid() != 0)
        return UnprivilegedUser{geteuid(), getegid()};
    if (struct passwd* pw = getpwnam("nobody"))
        return UnprivilegedUser{pw->pw_uid, pw->pw_gid};
    return std::nullopt;
}

// What runAs() answers when the child could not drop its privileges: the
// only outcome a caller may turn into a skip.
inline constexpr int kCannotDropPrivileges = -1;

// Runs `body` in a child process as `user` and answers its exit status, or
// kCannotDropPrivileges. A child that dies from a signal (a crash, an abort)
// or cannot be started fails the running test and answers a status no
// caller takes for success or for a skip (128 + the signal, or -2).
inline int runAs(const UnprivilegedUser& user, const std::function<int()>& body)
{
    constexpr int kDropFailed = 255;
    pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "could not start a child process";
        return -2;
    }
    if (pid == 0) {
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                _exit(kDropFailed);
        }
        int status = body();
        _exit(status == kDropFailed ? kDropFailed - 1 : status);
    }
    int status = 0;
    pid_t waited = 0;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        ADD_FAILURE() << "lost the child process";
        return -2;
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child running as another user died from signal " << WTERMSIG(status);
        return 128 + WTERMSIG(status);
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child running as another user did not exit";
        return -2;
    }
    return WEXITSTATUS(status) == kDropFailed ? kCannotDropPrivileges : WEXITSTATUS(status);
}

} // namespace corvalinth::testing
