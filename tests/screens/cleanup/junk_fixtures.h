// Developer-cache results the Developer Junk tests show.
#pragma once

#include "cleanup/junk/dev_junk_scanner.h"

#include <string>
#include <vector>

namespace corvalinth::testing {

// The id also becomes the title and the last part of the path, so a test that wants another title
// overwrites it afterwards.
inline JunkFinding finding(std::string id, JunkTier tier, std::int64_t size, std::string tool = "Node.js")
{
    JunkFinding f;
    f.id = id;
    f.title = id;
    f.path = "/home/u/.cache/" + id;
    f.tier = tier;
    f.tool = std::move(tool);
    f.size = size;
    f.consequence = "Comes back on the next install.";
    f.removable = true;
    // A default identity is enough to make the row tickable; tests reset it to get a row without
    // one.
    f.identity = FileIdentity{};
    return f;
}

inline NodeModulesFinding folder(std::string project, std::int64_t size, int days, int projectDays,
                                 bool complete = true)
{
    NodeModulesFinding n;
    n.path = "/home/u/Projects/" + project + "/node_modules";
    // The path is built first because this line moves project away.
    n.projectName = std::move(project);
    n.size = size;
    n.daysSinceTouched = days;
    n.projectDaysSinceTouched = projectDays;
    n.projectActivityComplete = complete;
    n.identity = FileIdentity{};
    return n;
}

} // namespace corvalinth::testing
