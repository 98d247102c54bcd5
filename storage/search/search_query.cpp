/*
 * Turns a query as typed into forms the rest of the program can use. prepareText lower-cases the
 * text once, then cuts it into terms and at most one extension filter, while summary describes the
 * other filters and leaves the text out.
 */
#include "storage/search/search_query.h"

#include "storage/format/size_format.h"
#include "storage/search/text_folding.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

namespace corvalinth {

bool SearchQuery::isEmpty() const
{
    return text::trimmed(text).empty() && minimumSize == 0 && kinds.empty() && !foldersOnly && !olderThanDays;
}

std::optional<std::string> SearchQuery::summary() const
{
    std::vector<std::string> parts;
    if (!kinds.empty()) {
        std::vector<std::string> titles;
        for (FileKind kind : kinds)
            titles.emplace_back(title(kind));
        // The set iterates in enum order, so the titles are sorted by their text instead.
        std::sort(titles.begin(), titles.end());
        if (titles.size() <= 2)
            parts.push_back(fmt::format("{}", fmt::join(titles, ", ")));
        else
            parts.push_back(fmt::format("{} kinds", titles.size()));
    }
    if (minimumSize > 0)
        parts.push_back("over " + formatBytes(minimumSize));
    if (foldersOnly)
        parts.emplace_back("folders only");
    if (olderThanDays)
        parts.push_back(fmt::format("older than {} days", *olderThanDays));
    if (parts.empty())
        return std::nullopt;
    return fmt::format("{}", fmt::join(parts, " \u00B7 "));
}

PreparedText prepareText(const std::string& typed)
{
    PreparedText prepared;
    prepared.lowered = text::lowerCased(text::trimmed(typed));
    // A view into prepared.lowered, which must stay unchanged while the loop runs; tokens are
    // copied out.
    std::string_view rest = prepared.lowered;
    while (!rest.empty()) {
        auto blank = rest.find(' ');
        std::string_view token = rest.substr(0, blank);
        // Two spaces in a row give an empty token, skipped below.
        rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        if (token.empty())
            continue;
        // Five characters means at least one after the prefix; a bare "ext:" becomes a term.
        if (token.starts_with("ext:") && text::characterCount(token) >= 5) {
            prepared.extensionFilter = std::string(token.substr(4));
        } else if (token.starts_with(".") && text::characterCount(token) >= 2
                   && token.substr(1).find('.') == std::string_view::npos) {
            // ".pdf" gives "pdf", while "." and ".tar.gz" fail the test above and become terms.
            prepared.extensionFilter = std::string(token.substr(1));
        } else {
            prepared.terms.emplace_back(token);
        }
    }
    return prepared;
}

} // namespace corvalinth
