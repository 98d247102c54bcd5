/*
 * Carries the settings between the store and Qt's properties; each setter writes the store before
 * it signals, so a slot that reads back gets the new value.
 */
#include "model/settings.h"

namespace corvalinth::model {

Settings::Settings(QObject* parent)
    : QObject(parent), mapDepth_(SettingsStore::mapDepth()),
      duplicateMinimumSize_(SettingsStore::duplicateMinimumSize())
{
}

void Settings::setMapDepth(int value)
{
    value = SettingsStore::clampMapDepth(value);
    SettingsStore::setValue(SettingsStore::kMapDepth, value);
    // Signals only on a difference: setting 7 while the depth is 3 clamps to 3, rewrites the store
    // and emits nothing.
    mapDepth_.setValue(value);
}

void Settings::setDuplicateMinimumSize(qint64 value)
{
    value = SettingsStore::clampDuplicateMinimumSize(value);
    SettingsStore::setValue(SettingsStore::kDuplicateMinimumSize, QVariant::fromValue<qint64>(value));
    duplicateMinimumSize_.setValue(value);
}

bool Settings::wholeDiskByDefault() const
{
    return SettingsStore::scanWholeDiskByDefault();
}

void Settings::setWholeDiskByDefault(bool on)
{
    SettingsStore::setValue(SettingsStore::kScanWholeDiskByDefault, on);
    // No copy is kept here to compare with, so this signals even when the choice is unchanged.
    emit wholeDiskByDefaultChanged();
}

bool Settings::preselectSafeJunk() const
{
    return SettingsStore::preselectSafeJunk();
}

void Settings::setPreselectSafeJunk(bool on)
{
    SettingsStore::setValue(SettingsStore::kPreselectSafeJunk, on);
    emit preselectSafeJunkChanged();
}

} // namespace corvalinth::model
