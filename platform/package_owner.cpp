/*
 * Answers questions about installed packages from dpkg's text files under root_. owners goes from
 * paths to packages by scanning the list files, while files and installedBytes go from a package
 * to its paths through listFile. version loads the status file into versions_ at its first call
 * and answers from that copy afterwards, so later changes on disk are not seen by the same object.
 * This cache is filled from const methods without a lock, so threads sharing an object must take
 * turns calling version.
 */
#include "platform/package_owner.h"

#include "platform/folder_listing.h"
#include "platform/resolved_path.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <utility>

namespace corvalinth::platform {

namespace {
// "name.list" or "name:arch.list" → "name".
std::string packageOfListFile(const std::string& fileName)
{
    // Takes off the five characters of ".list", so the caller must have checked the ending:
    // "libc6:amd64.list" becomes "libc6:amd64", then "libc6".
    std::string base = fileName.substr(0, fileName.size() - 5);
    auto colon = base.find(':');
    return colon == std::string::npos ? base : base.substr(0, colon);
}

std::string resolved(const std::string& path)
{
    std::string real = resolvedPath(path);
    return real.empty() ? path : real;
}
} // namespace

PackageOwners::PackageOwners(std::string dpkgRoot) : root_(std::move(dpkgRoot)) {}

std::map<std::string, std::string> PackageOwners::owners(const std::set<std::string>& paths) const
{
    std::map<std::string, std::string> result;
    if (paths.empty())
        return result;
    // Wanted line → the path the caller asked about.
    std::map<std::string, std::set<std::string>> wanted;
    for (const auto& p : paths) {
        // Both spellings lead back to the path asked about: where /bin links to /usr/bin,
        // "/bin/ls" is found under either. The value is a set because several asked paths can
        // resolve to the same line.
        wanted[p].insert(p);
        wanted[resolved(p)].insert(p);
    }
    std::string infoDir = root_ + "/info";
    auto names = listFolder(infoDir);
    if (!names)
        return result;
    std::vector<std::string> lists;
    for (const auto& name : *names)
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".list") == 0)
            lists.push_back(name);
    for (const auto& name : lists) {
        std::ifstream in(infoDir + "/" + name);
        std::string line;
        while (std::getline(in, line)) {
            auto it = wanted.find(line);
            if (it == wanted.end())
                continue;
            // emplace keeps the first owner found, which matters for folders such as /usr that
            // many packages list.
            for (const auto& asked : it->second)
                result.emplace(asked, packageOfListFile(name));
        }
        // The result holds asked paths only, so equal sizes mean that all have an owner and the
        // remaining lists need no reading.
        if (result.size() == paths.size())
            break;
    }
    return result;
}

void PackageOwners::readStatus() const
{
    if (statusRead_)
        return;
    // Set before the reading, so a status file that cannot be opened is not tried again.
    statusRead_ = true;
    std::ifstream in(root_ + "/status");
    std::string line, package, version, status;
    auto flush = [&] {
        // "install ok installed" passes; the space keeps out "half-installed" and "not-installed",
        // and the start keeps out "deinstall". When a package has several records, the first that
        // passes gives the version.
        if (!package.empty() && status.find(" installed") != std::string::npos && status.rfind("install", 0) == 0
            && !versions_.count(package))
            versions_[package] = version;
        package.clear();
        version.clear();
        status.clear();
    };
    while (std::getline(in, line)) {
        if (line.empty()) {
            flush();
            continue;
        }
        if (line.rfind("Package: ", 0) == 0)
            package = line.substr(9);
        else if (line.rfind("Version: ", 0) == 0)
            version = line.substr(9);
        else if (line.rfind("Status: ", 0) == 0)
            status = line.substr(8);
    }
    // The last record may end with the file instead of an empty line.
    flush();
}

std::string PackageOwners::version(const std::string& package) const
{
    readStatus();
    auto it = versions_.find(package);
    return it == versions_.end() ? std::string() : it->second;
}

std::string PackageOwners::listFile(const std::string& package) const
{
    // Package names never hold "/", but the name came from a file we read.
    if (package.empty() || package.find('/') != std::string::npos)
        return {};
    // The plain name costs one stat; the folder is searched only when it is missing, for a name
    // with an architecture such as "libc6:amd64.list".
    std::string plain = root_ + "/info/" + package + ".list";
    struct stat st {};
    if (::stat(plain.c_str(), &st) == 0)
        return plain;
    std::string infoDir = root_ + "/info";
    DIR* dir = ::opendir(infoDir.c_str());
    if (!dir)
        return {};
    std::string found;
    // The colon is part of the prefix, so that "libc" does not match "libc6:amd64.list".
    std::string prefix = package + ":";
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.rfind(prefix, 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".list") == 0) {
            found = infoDir + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> PackageOwners::files(const std::string& package) const
{
    std::vector<std::string> out;
    std::string list = listFile(package);
    if (list.empty())
        return out;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '/')
            out.push_back(line);
    return out;
}

std::int64_t PackageOwners::installedBytes(const std::string& package, const std::function<bool()>& isCancelled) const
{
    // Hard links share a device and inode, and their blocks exist once on the disk.
    std::set<std::pair<dev_t, ino_t>> seen;
    std::int64_t total = 0;
    std::size_t n = 0;
    for (const auto& path : files(package)) {
        // Asks at every 64th listed path, folders and missing files included, to keep the callback
        // cheap.
        if (isCancelled && (++n % 64) == 0 && isCancelled())
            break;
        struct stat st {};
        // lstat measures a symbolic link itself; its target is counted if the package lists it.
        if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (!seen.insert({st.st_dev, st.st_ino}).second)
            continue;
        // st_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks
        // are 4,096 bytes.
        total += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return total;
}

} // namespace corvalinth::platform
