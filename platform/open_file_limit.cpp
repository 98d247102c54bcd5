/*
 * Lifts this process's soft descriptor limit to its hard limit, which needs no privilege, and
 * changes the answer only when setrlimit succeeds.
 */
#include "platform/open_file_limit.h"

#include <sys/resource.h>

namespace corvalinth::platform {

unsigned long long raiseOpenFileLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        struct rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur;
}

} // namespace corvalinth::platform
