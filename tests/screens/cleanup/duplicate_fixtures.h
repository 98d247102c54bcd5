// Duplicate groups the Duplicates tests show.
#pragma once

#include "cleanup/duplicates/duplicate_group.h"

#include <string>
#include <vector>

namespace corvalinth::testing {

// Builds duplicate groups in memory, with nothing on disk: group() turns each path into a copy of
// the given size and marks the first one as the keeper.
inline DuplicateFile copy(std::string path, std::int64_t allocated, bool keeper = false)
{
    DuplicateFile f;
    // Read before path is moved from below; without a slash, npos + 1 wraps to 0 and the whole
    // path is the name.
    f.name = path.substr(path.rfind('/') + 1);
    f.path = std::move(path);
    f.allocated = allocated;
    f.modified = 1'700'000'000;
    f.isKeeper = keeper;
    return f;
}

inline DuplicateGroup group(std::string id, std::int64_t size, std::vector<std::string> paths,
                            DuplicateRisk risk = DuplicateRisk::none)
{
    DuplicateGroup g;
    g.id = std::move(id);
    g.size = size;
    g.risk = risk;
    for (std::size_t i = 0; i < paths.size(); ++i)
        g.files.push_back(copy(paths[i], size, i == 0));
    return g;
}

} // namespace corvalinth::testing
