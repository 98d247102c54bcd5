#include "model/settings_store.h"

#include "platform/xdg_paths.h"

#include <QSettings>

#include <algorithm>
#include <cstring>

namespace corvalinth {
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
    QSettings settings = open();
    const QString name = QString::fromLatin1(key);
    if (settings.contains(name))
        return settings.value(name);
    return registeredDefault(key);
}

std::optional<std::int64_t> SettingsStore::storedInteger(const char* key)
{
    QSettings settings = open();
    const QString name = QString::fromLatin1(key);
    if (!settings.contains(name))
        return std::nullopt;
    bool ok = false;
    const qlonglong number = settings.value(name).toString().trimmed().toLongLong(&ok);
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
    QSettings settings = open();
    settings.setValue(QString::fromLatin1(key), value);
    settings.sync();
}

} // namespace corvalinth
