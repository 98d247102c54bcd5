/*
 * Compares user ids with the effective user and looks up login names for display, falling back to
 * the number.
 */
#include "platform/user_accounts.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace corvalinth::platform {

bool isAnotherUser(unsigned uid)
{
    return uid != geteuid();
}

std::string userName(unsigned uid)
{
    // Only a hint, and -1 when the system sets no limit, hence the fixed fallback size.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name && *found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

} // namespace corvalinth::platform
