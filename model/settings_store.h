#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace corvalinth::model {

// The program's settings in <config home>/Vestrami/Corvalinth.conf, read and
// written through QSettings. The registered defaults below answer a read when
// nothing is stored; they are never written to the file. A settings file
// that is not a regular file (a pipe, a device) or is larger than a
// settings file can be (platform::kSettingsFileCap) is never opened: the
// defaults stand, changes hold until the program ends, and one line on
// stderr says so.
class SettingsStore {
public:
    SettingsStore() = delete;

    static constexpr const char* kMapDepth = "mapDepth";
    static constexpr const char* kDuplicateMinimumSize = "duplicateMinimumSize";
    static constexpr const char* kPreselectSafeJunk = "preselectSafeJunk";
    static constexpr const char* kScanWholeDiskByDefault = "scanWholeDiskByDefault";

    static constexpr int kDefaultMapDepth = 2;
    static constexpr std::int64_t kDefaultDuplicateMinimumSize = 10'000'000;
    static constexpr bool kDefaultPreselectSafeJunk = true;
    static constexpr bool kDefaultScanWholeDiskByDefault = false;

    // The map offers depths 1 to 3; the comparison needs a floor of 1 byte.
    static constexpr int kMinimumMapDepth = 1;
    static constexpr int kMaximumMapDepth = 3;
    static constexpr std::int64_t kSmallestDuplicateMinimumSize = 1;

    static QString filePath();

    // The stored value, or the registered default when nothing is stored.
    static QVariant value(const char* key);

    // The integer settings the model reads once at start. A stored value
    // that is not a whole number reads as the registered default; one out of
    // range is clamped, so a damaged file can never ask for a map of depth 0
    // or a comparison of every file.
    static int mapDepth();
    static std::int64_t duplicateMinimumSize();
    static int clampMapDepth(std::int64_t depth);
    static std::int64_t clampDuplicateMinimumSize(std::int64_t bytes);

    static bool preselectSafeJunk();
    static bool scanWholeDiskByDefault();

    static void setValue(const char* key, const QVariant& value);

    // The stored value as a whole number, or nothing when missing or not one.
    static std::optional<std::int64_t> storedInteger(const char* key);
};

} // namespace corvalinth::model
