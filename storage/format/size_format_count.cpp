#include "storage/format/size_format.h"

#include <climits>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <map>
#include <mutex>
#include <vector>

namespace corvalinth {

std::optional<NumberGrouping> numberGroupingOfLocale(const std::string& localeName)
{
    // A locale object of our own, never the process-wide one: reading it is
    // thread-safe and does not depend on whether anyone called setlocale().
    // "" resolves LC_ALL, LC_NUMERIC and LANG at this moment, as glibc does.
    locale_t locale = newlocale(LC_NUMERIC_MASK | LC_MONETARY_MASK, localeName.c_str(), locale_t{});
    if (!locale)
        return std::nullopt;
    NumberGrouping grouping{nl_langinfo_l(THOUSANDS_SEP, locale), nl_langinfo_l(GROUPING, locale),
                            nl_langinfo_l(NEGATIVE_SIGN, locale)};
    freelocale(locale);
    // Screens take UTF-8; a separator or sign from a locale in another
    // encoding would show as garbage, so such a locale groups nothing and
    // keeps the plain minus.
    auto isText = [](const std::string& s) { return stringFromCChars(std::span<const char>(s.data(), s.size())) == s; };
    if (!isText(grouping.separator))
        grouping.separator.clear();
    if (grouping.minus.empty() || !isText(grouping.minus))
        grouping.minus = "-";
    return grouping;
}

std::string formatCount(std::int64_t value, const NumberGrouping& grouping)
{
    // The magnitude in unsigned arithmetic, so the most negative value works.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    const std::string sign = value < 0 ? (grouping.minus.empty() ? std::string("-") : grouping.minus) : "";
    if (grouping.separator.empty() || grouping.groups.empty())
        return sign + digits;

    // Group lengths from the right, by the localeconv() rules.
    std::vector<std::size_t> lengths;
    std::size_t left = digits.size();
    std::size_t index = 0;
    int last = 0;
    while (left > 0) {
        int size = last;
        if (index < grouping.groups.size()) {
            const char g = grouping.groups[index++];
            if (g == CHAR_MAX || g < 0)
                size = 0; // no further grouping
            else if (g > 0)
                size = g;
            else
                index = grouping.groups.size(); // 0: repeat the previous size
        }
        const std::size_t take = size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), left) : left;
        lengths.push_back(take);
        left -= take;
        last = size;
    }

    std::string out = sign;
    std::size_t at = 0;
    for (auto it = lengths.rbegin(); it != lengths.rend(); ++it) {
        if (at > 0)
            out += grouping.separator;
        out.append(digits, at, *it);
        at += *it;
    }
    return out;
}

std::string formatCount(std::int64_t value)
{
    // Loading a locale costs tens of microseconds, so the grouping is kept
    // per environment: a change of LC_ALL, LC_NUMERIC, LANG or LOCPATH still
    // takes effect at the next call.
    std::string key;
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"}) {
        const char* v = std::getenv(name);
        key += v ? v : "";
        key += '\0';
    }
    static std::mutex lock;
    static std::map<std::string, NumberGrouping> known;
    NumberGrouping grouping;
    {
        std::lock_guard guard(lock);
        auto it = known.find(key);
        if (it == known.end()) {
            if (known.size() > 16) // the environment hardly ever changes; stay small if it does
                known.clear();
            it = known.emplace(key, numberGroupingOfLocale("").value_or(NumberGrouping{})).first;
        }
        grouping = it->second;
    }
    return formatCount(value, grouping);
}

std::string plainCount(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace corvalinth
