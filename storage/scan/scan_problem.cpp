#include "storage/scan/scan_problem.h"

namespace corvalinth {

std::string ScanProblem::description() const
{
    switch (kind) {
    case Kind::unreadable: return "Unreadable (errno " + std::to_string(errorNumber) + ")";
    case Kind::permissionDenied: return "Permission denied";
    case Kind::timedOut: return "Stopped responding";
    case Kind::otherVolume: return "On another volume \u2014 not measured";
    }
    return {};
}

} // namespace corvalinth
