#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pieces shared by the saved JSON documents (the saved scan and the
// snapshots). Names in them are escaped as json_names.h describes.
namespace corvalinth {

// A saved document's text parsed; none when it is not JSON or its top is
// not an object.
std::optional<nlohmann::json> parseJsonObject(std::string_view text);

// A list of raw names as a JSON array of escaped names.
nlohmann::json encodeJsonNameList(const std::vector<std::string>& names);

// The list of names kept under `key`; none when the key is absent or null.
// Throws nlohmann::json::exception when it is not a list of strings, as
// every other field read of a saved document does.
std::optional<std::vector<std::string>> decodeJsonNameList(const nlohmann::json& doc, const char* key);

} // namespace corvalinth
