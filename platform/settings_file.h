#pragma once

#include <optional>
#include <string>

// Reads and writes single values of the program's settings file
// (<config home>/Vestrami/Corvalinth.conf) without Qt, in the INI form the
// Qt side reads with QSettings: top-level keys live in the "[General]"
// section, one "key=value" line each.
//
// Only plain keys (letters, digits, "_", ".") are supported; the engines
// store nothing else. Values are written unquoted when that is unambiguous,
// else in double quotes with "\"" and "\\" escaped, as QSettings does.
namespace corvalinth::platform {

// The value of `key` in the [General] section, unescaped; none when the file
// or the key is missing or the key is not a plain one.
std::optional<std::string> readSetting(const std::string& file, const std::string& key);
std::optional<std::string> readSetting(const std::string& key); // in settingsFile()

// Sets `key` in the [General] section and leaves every other line as it was
// (other keys keep QSettings' own encoding). The file is replaced in one
// rename, so a reader sees the old or the new file, never half of one.
// Returns an empty string on success, else the reason it failed.
std::string writeSetting(const std::string& file, const std::string& key, const std::string& value);
std::string writeSetting(const std::string& key, const std::string& value); // in settingsFile()

} // namespace corvalinth::platform
