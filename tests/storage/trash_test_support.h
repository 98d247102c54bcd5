#pragma once

// Helpers for the identity and Trash tests that need another user: CI runs
// as root, where permission bits do not stop anything, so those tests fork
// and drop to `nobody`.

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

// Runs `body` in a child process as `user` and answers its exit status
// (-1 when the child could not drop its privileges or did not exit).
inline int runAs(const UnprivilegedUser& user, const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                _exit(255);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

} // namespace corvalinth::testing
