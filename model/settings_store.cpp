#include "model/settings_store.h"

#include "platform/whole_file.h"
#include "platform/xdg_paths.h"

#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace corvalinth::model {
namespace {

QVariant registeredDefault(const char* key)
{
    if (std::strcmp(key, SettingsStore::kMapDepth) == 0)
        return SettingsStore::kDefaultMapDepth;
    if (std::strcmp(key, SettingsStore::kDuplicateMinimumSize) == 0)
        return QVariant::fromValue<qint64>(SettingsStore::kDefaultDuplicateMinimumSize);
    if (std::strcmp(key, SettingsStore::kPreselectSafeJunk) == 0)
        return SettingsStore::kDefaultPreselectSafeJunk;
    if (std::strcmp(key, SettingsStore::kScanWholeDiskByDefault) == 0)
        return SettingsStore::kDefaultScanWholeDiskByDefault;
    return {};
}

QSettings open()
{
    return QSettings(SettingsStore::filePath(), QSettings::IniFormat);
}

// Values set while the file cannot be used: they hold until the program
// ends, for that file (a settings file elsewhere starts from its own
// values). Settings are read from worker threads too.
std::mutex unsavedLock;
std::map<std::pair<std::string, std::string>, QVariant>& unsaved()
{
    static std::map<std::pair<std::string, std::string>, QVariant> values;
    return values;
}

std::optional<QVariant> unsavedValue(const char* key)
{
    std::lock_guard guard(unsavedLock);
    auto found = unsaved().find({platform::settingsFile(), key});
    return found == unsaved().end() ? std::nullopt : std::optional<QVariant>(found->second);
}

std::atomic<bool> warnedUnusable{false};

// Whether the settings file may be opened: only a regular file (or none
// yet) of at most the settings' cap is. Opening a pipe would wait for a
// writer forever, a device is not a settings file, and a huge file would be
// read whole by every read and write here, on the GUI thread among others;
// either way the defaults stand, said once on stderr. What is checked here
// is the size on record; the file of at most a megabyte is then read by
// QSettings in the thread that asked, the GUI thread included.
bool fileUsable()
{
    const std::string file = platform::settingsFile();
    if (platform::isOverCap(file, platform::kSettingsFileCap, platform::kSettingsLeftAlone))
        return false;
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (!warnedUnusable.exchange(true))
            std::fprintf(stderr,
                         "corvalinth: %s is not a regular file, so Corvalinth starts with the default settings and "
                         "does not save changes to them.\n",
                         file.c_str());
        return false;
    }
    return true;
}

bool readBool(const char* key)
{
    const QVariant stored = SettingsStore::value(key);
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return registeredDefault(key).toBool();
    }
    return stored.toBool();
}

} // namespace

QString SettingsStore::filePath()
{
    return QString::fromStdString(platform::settingsFile());
}

QVariant SettingsStore::value(const char* key)
{
    if (!fileUsable())
        return unsavedValue(key).value_or(registeredDefault(key));
    QSettings settings = open();
    const QString name = QString::fromLatin1(key);
    if (settings.contains(name))
        return settings.value(name);
    return registeredDefault(key);
}

std::optional<std::int64_t> SettingsStore::storedInteger(const char* key)
{
    QVariant stored;
    if (!fileUsable()) {
        auto kept = unsavedValue(key);
        if (!kept)
            return std::nullopt;
        stored = *kept;
    } else {
        QSettings settings = open();
        const QString name = QString::fromLatin1(key);
        if (!settings.contains(name))
            return std::nullopt;
        stored = settings.value(name);
    }
    bool ok = false;
    const qlonglong number = stored.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

int SettingsStore::clampMapDepth(std::int64_t depth)
{
    return static_cast<int>(std::clamp<std::int64_t>(depth, kMinimumMapDepth, kMaximumMapDepth));
}

std::int64_t SettingsStore::clampDuplicateMinimumSize(std::int64_t bytes)
{
    return std::max(bytes, kSmallestDuplicateMinimumSize);
}

int SettingsStore::mapDepth()
{
    return clampMapDepth(storedInteger(kMapDepth).value_or(kDefaultMapDepth));
}

std::int64_t SettingsStore::duplicateMinimumSize()
{
    return clampDuplicateMinimumSize(storedInteger(kDuplicateMinimumSize).value_or(kDefaultDuplicateMinimumSize));
}

bool SettingsStore::preselectSafeJunk()
{
    return readBool(kPreselectSafeJunk);
}

bool SettingsStore::scanWholeDiskByDefault()
{
    return readBool(kScanWholeDiskByDefault);
}

void SettingsStore::setValue(const char* key, const QVariant& value)
{
    if (!fileUsable()) {
        std::lock_guard guard(unsavedLock);
        unsaved()[{platform::settingsFile(), key}] = value;
        return;
    }
    QSettings settings = open();
    settings.setValue(QString::fromLatin1(key), value);
    settings.sync();
}

} // namespace corvalinth::model
