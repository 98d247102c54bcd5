#pragma once

// The soft limit on open descriptors (often 1,024) raised to the hard one
// at start: the walks keep few descriptors each, but several run at once,
// each with its folders and files open.
namespace corvalinth::platform {

// Raises the soft RLIMIT_NOFILE to the hard limit; answers the soft limit
// in force afterwards (0 when it cannot be read).
unsigned long long raiseOpenFileLimit();

} // namespace corvalinth::platform
