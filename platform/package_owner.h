#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Which Debian package installed a file, from dpkg's own database: the file
// lists in <root>/info/*.list and the package records in <root>/status.
// Nothing is run; the files are only read.
namespace corvalinth::platform {

class PackageOwners {
public:
    explicit PackageOwners(std::string dpkgRoot = "/var/lib/dpkg");

    // The owning package of each of `paths` (absolute), found in one pass
    // over every file list. Paths no package lists are left out. A path is
    // also looked up by its resolved form (for folders reached through a
    // link, such as /bin on a merged-/usr system).
    std::map<std::string, std::string> owners(const std::set<std::string>& paths) const;

    // The installed version of a package ("" when it is not installed).
    std::string version(const std::string& package) const;

    // Every path the package lists, in list order.
    std::vector<std::string> files(const std::string& package) const;

    // Allocated bytes of the package's files that are not folders, each
    // (device, inode) counted once; files that are gone count nothing.
    // Stops early, returning what it has, when `isCancelled` says so.
    std::int64_t installedBytes(const std::string& package, const std::function<bool()>& isCancelled = {}) const;

private:
    std::string root_;
    mutable bool statusRead_ = false;
    mutable std::map<std::string, std::string> versions_;
    void readStatus() const;
    std::string listFile(const std::string& package) const;
};

} // namespace corvalinth::platform
