/*
 * Measures the volume that holds a path: the space figures come first, then `stat` gives the
 * device number, and that number picks the label among the links udev keeps. Only missing space
 * figures make an attempt fail; `measure` then tries "/" once and finally returns an info that is
 * not known. Two replaceable functions, both guarded by one mutex, can run before a measurement or
 * answer in place of the file system.
 */
#include "model/disk_info.h"

#include "platform/volume_space.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <mutex>
#include <optional>
#include <string_view>

namespace corvalinth::model {
namespace {

// Labels of block devices as udev names them: /dev/disk/by-label/<label>
// links to the device. A label holding a blank or a "/" is escaped there
// as \x20 or \x2f.
std::string unescapeLabel(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The bound makes sure both hex digits exist before they are read. In `a\x20b` the
        // backslash is at 1 and 1 + 3 < 6, so "20" becomes a blank; `i` moves to 4 and the loop's
        // step lands on `b`. An escape whose digits do not parse is copied as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex(name.substr(i + 2, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            if (end && *end == '\0') {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::optional<std::string> volumeLabel(dev_t device)
{
    static constexpr const char* kLabels = "/dev/disk/by-label";
    DIR* dir = opendir(kLabels);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> label;
    while (dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat target {};
        // `stat` follows the link, so `st_rdev` is the number of the block device itself,
        // comparable with a file's `st_dev`. A dangling link fails here and is passed over.
        if (stat((std::string(kLabels) + "/" + entry->d_name).c_str(), &target) == 0 && S_ISBLK(target.st_mode)
            && target.st_rdev == device) {
            // `name` only views the directory entry, which does not outlive `closedir`; the
            // unescaped label is a copy of its own.
            label = unescapeLabel(name);
            break;
        }
    }
    closedir(dir);
    return label;
}

std::mutex hookLock;
std::function<void(const std::string&)> measureHook;
std::function<std::optional<platform::VolumeSpace>(const std::string&)> readingHook;

std::optional<platform::VolumeSpace> readSpace(const std::string& path)
{
    std::function<std::optional<platform::VolumeSpace>(const std::string&)> reading;
    {
        // Copied under the lock and called outside it, so a slow reading holds up neither the
        // setters nor other measurements.
        std::lock_guard guard(hookLock);
        reading = readingHook;
    }
    return reading ? reading(path) : platform::readVolumeSpace(path);
}

std::optional<DiskInfo> measureOnce(const std::string& path)
{
    const auto space = readSpace(path);
    if (!space)
        return std::nullopt;
    QString name = QString::fromUtf8(DiskInfo::kUnnamedVolume);
    std::optional<std::uint64_t> device;
    struct stat where {};
    // A failed `stat` or a volume without a label does not spoil the figures: the name stays
    // `kUnnamedVolume`, and the device stays none only if `stat` failed.
    if (stat(path.c_str(), &where) == 0) {
        device = where.st_dev;
        if (auto label = volumeLabel(where.st_dev); label && !label->empty())
            name = QString::fromStdString(*label);
    }
    return DiskInfo(platform::diskFigures(*space), name, QString::fromStdString(path), device);
}

} // namespace

void DiskInfoTesting::setMeasureHook(std::function<void(const std::string& path)> hook)
{
    std::lock_guard guard(hookLock);
    measureHook = std::move(hook);
}

void DiskInfoTesting::setReading(std::function<std::optional<platform::VolumeSpace>(const std::string& path)> reading)
{
    std::lock_guard guard(hookLock);
    readingHook = std::move(reading);
}

DiskInfo DiskInfo::measure(const std::string& path)
{
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard guard(hookLock);
        hook = measureHook;
    }
    // Runs once per call, not again for the fallback, and without the lock: a hook that blocks
    // would otherwise stop `readSpace` on other threads.
    if (hook)
        hook(path);
    if (auto info = measureOnce(path))
        return *info;
    // "/" itself is not tried a second time.
    if (path != "/")
        if (auto info = measureOnce("/"))
            return *info;
    return DiskInfo::notMeasured(QStringLiteral("/"));
}

} // namespace corvalinth::model
