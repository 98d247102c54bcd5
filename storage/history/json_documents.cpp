/*
 * Parses the text of saved documents and converts name lists to and from arrays of escaped names.
 */
#include "storage/history/json_documents.h"

#include "storage/history/json_names.h"

namespace corvalinth {

using json = nlohmann::json;

std::optional<json> parseJsonObject(std::string_view text)
{
    // The last argument turns a syntax error into a discarded value instead of an exception.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

json encodeJsonNameList(const std::vector<std::string>& names)
{
    json list = json::array();
    for (const std::string& name : names)
        list.push_back(encodeJsonName(name));
    return list;
}

std::optional<std::vector<std::string>> decodeJsonNameList(const json& doc, const char* key)
{
    auto found = doc.find(key);
    // An empty array passes this test and gives an empty list, which is not the same as none.
    if (found == doc.end() || found->is_null())
        return std::nullopt;
    std::vector<std::string> names;
    for (const json& name : requireArray(*found))
        names.push_back(decodeJsonName(name.get<std::string>()));
    return names;
}

} // namespace corvalinth
