#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A whole number that fits T exactly. The library's own conversion wraps or
// truncates silently (a parent index of 2^32 would read as 0, 1e30 is
// undefined behaviour), so a corrupted document could decode into another
// one. Throws nlohmann::json::exception otherwise, like every other field read.
template <class T>
T readInteger(const nlohmann::json& value)
{
    using json = nlohmann::json;
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (std::in_range<T>(v))
            return static_cast<T>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (std::in_range<T>(v))
            return static_cast<T>(v);
    } else if (value.is_number_float()) {
        // Whole numbers written with a fraction part ("3.0") are accepted.
        const double v = value.get<double>();
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::numeric_limits<T>::is_signed ? -limit : 0.0;
        if (std::isfinite(v) && std::trunc(v) == v && v >= lowest && v < limit)
            return static_cast<T>(v);
    } else {
        throw json::type_error::create(302, "a whole number is required", &value);
    }
    throw json::out_of_range::create(406, "number out of range for its field", &value);
}

// The value itself when it is a JSON array; iterating anything else would
// quietly read an object's values or a single value as a list.
inline const nlohmann::json& requireArray(const nlohmann::json& value)
{
    if (!value.is_array())
        throw nlohmann::json::type_error::create(302, "a list is required", &value);
    return value;
}

} // namespace corvalinth
