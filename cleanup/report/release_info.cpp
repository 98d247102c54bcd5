/*
 * Holds the release settings with their fallbacks and checks whether they are ready to ship, next
 * to the link and date helpers this needs. The ReleaseInfo constructor passes the web links
 * through infoString and parseLink, so the stored links have always been parsed;
 * releaseConfigurationProblems later reads those stored values and returns its findings as
 * sentences. The date functions stand apart from that path: isoDateText writes UTC text that
 * parseIsoDate can read back, and updateCheckSentence words the time since the last check.
 */
#include "cleanup/report/release_info.h"

#include "platform/ascii_text.h"

#include <cctype>
#include <ctime>

namespace corvalinth {

namespace {
// A scheme must start with a letter; digits and "+", "-", "." count from the second character on.
// The cast matters because the ctype functions are undefined for negative char values.
bool isSchemeChar(char c, bool first)
{
    if (std::isalpha(static_cast<unsigned char>(c)))
        return true;
    return !first && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters a URI may hold as they are (RFC 3986 unreserved, reserved and "%").
bool isUriChar(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    static const std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    return allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

// Whitespace in the Unicode sense, for UTF-8 text: the ASCII blanks and
// controls that count as spaces, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000.
bool containsWhitespace(std::string_view s)
{
    // Going byte by byte is enough: the lead bytes tested here (0xc2, 0xe1, 0xe2, 0xe3) cannot
    // occur as continuation bytes in valid UTF-8, so no match starts inside a character. The
    // length tests keep a sequence cut off at the end from being read past it.
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || (c >= 0x09 && c <= 0x0d))
            return true;
        if (c == 0xc2 && i + 1 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (d == 0x85 || d == 0xa0)
                return true;
        }
        if (c == 0xe1 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x9a
            && static_cast<unsigned char>(s[i + 2]) == 0x80)
            return true;
        if (c == 0xe2 && i + 2 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            unsigned char e = static_cast<unsigned char>(s[i + 2]);
            // After 0xe2 0x80, the last bytes 0x80 to 0x8a are U+2000 to U+200A, 0xa8 and 0xa9 are
            // U+2028 and U+2029, and 0xaf is U+202F.
            if (d == 0x80 && ((e >= 0x80 && e <= 0x8a) || e == 0xa8 || e == 0xa9 || e == 0xaf))
                return true;
            if (d == 0x81 && e == 0x9f)
                return true;
        }
        if (c == 0xe3 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80
            && static_cast<unsigned char>(s[i + 2]) == 0x80)
            return true;
    }
    return false;
}

// Returns -1 when the range runs past the end or holds anything but digits, so signs and blanks
// are refused. Since a real result is never negative, callers can test for failure with a plain
// comparison. "07" gives 7.
int digits(std::string_view s, std::size_t at, std::size_t count)
{
    if (at + count > s.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return -1;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}
} // namespace

std::optional<Link> parseLink(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUriChar(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        // A "%" must be followed by two hex digits. The length test comes first, so text ending in
        // "%4" is refused without reading beyond it.
        if (text[i] == '%' && !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])))
            return std::nullopt;
    }
    Link link;
    link.text = std::string(text);
    std::string_view rest = text;
    std::size_t colon = text.find(':');
    // A colon in first place, or one after characters that cannot form a scheme, does not make the
    // link fail: the scheme stays unset and the whole text is treated as the rest.
    if (colon != std::string_view::npos && colon > 0) {
        bool scheme = true;
        for (std::size_t i = 0; i < colon; ++i)
            scheme = scheme && isSchemeChar(text[i], i == 0);
        if (scheme) {
            link.scheme = std::string(text.substr(0, colon));
            rest = text.substr(colon + 1);
        }
    }
    // The host is set only when "//" follows, so a link without it leaves the host unset, while
    // "//" followed directly by "/" gives a host that is set but empty.
    // releaseConfigurationProblems tests for both.
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        // User information ends at the last "@" and is dropped, so its colons are not mistaken for
        // the start of a port.
        if (auto at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        std::string_view host = authority;
        std::string_view port;
        // A bracketed host contains colons itself, so it is cut at the "]" and keeps its brackets.
        // What follows must be nothing or a port.
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = authority.substr(0, close + 1);
            port = authority.substr(close + 1);
            if (!port.empty() && port.front() != ':')
                return std::nullopt;
        } else if (auto c = authority.find(':'); c != std::string_view::npos) {
            host = authority.substr(0, c);
            port = authority.substr(c);
        }
        // The port still has its leading colon, hence the start at 1: "h:80" was split into "h"
        // and ":80". A colon with no digits after it is accepted.
        if (!port.empty()) {
            for (std::size_t i = 1; i < port.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(port[i])))
                    return std::nullopt;
        }
        // Brackets are allowed only in a host that starts with one. An empty host never reaches
        // front(), because the search finds nothing in it.
        if (host.find_first_of("[]") != std::string_view::npos && host.front() != '[')
            return std::nullopt;
        link.host = std::string(host);
    }
    return link;
}

std::string infoString(const std::string& value, const std::string& fallback)
{
    return value.empty() ? fallback : value;
}

std::string updateCheckSentence(std::optional<std::int64_t> lastCheck, std::int64_t now)
{
    if (!lastCheck)
        return "You have not checked for a newer version yet.";
    // Whole days elapsed, truncated toward zero: 23 hours ago is still today,
    // even when midnight lies between.
    std::int64_t days = (now - *lastCheck) / 86'400;
    // Because of the truncation, a check dated less than 24 hours ahead still gives 0 and reads as
    // today; only a full day or more ahead gets this sentence. In the other direction, 200,000
    // seconds ago is 2 days.
    if (days < 0)
        return "Your last check for a newer version is dated in the future; check again to set it right.";
    if (days == 0)
        return "You checked for a newer version today.";
    if (days == 1)
        return "You last checked for a newer version yesterday.";
    return "You last checked for a newer version " + std::to_string(days) + " days ago.";
}

// The trailing "Z" marks the text as UTC, so parseIsoDate does not take it for local time. 0 gives
// "1970-01-01T00:00:00Z".
std::string isoDateText(std::int64_t secondsSince1970)
{
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::optional<std::int64_t> parseIsoDate(std::string_view s)
{
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int year = digits(s, 0, 4), month = digits(s, 5, 2), day = digits(s, 8, 2);
    int hour = digits(s, 11, 2), minute = digits(s, 14, 2), second = digits(s, 17, 2);
    // digits reports failure as -1, which the lower bounds catch along with values out of range. A
    // second of 60 is let through for leap seconds, and the time conversion carries it into the
    // next minute.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 60)
        return std::nullopt;
    std::size_t at = 19;
    // A fraction needs at least one digit after its separator and is then dropped, since the
    // result is in whole seconds.
    if (at < s.size() && (s[at] == '.' || s[at] == ',')) {
        ++at;
        std::size_t start = at;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])))
            ++at;
        if (at == start)
            return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Text without a zone is read as local time. The -1 makes mktime work out itself whether
    // daylight saving applies on that date.
    if (at == s.size()) {
        parts.tm_isdst = -1;
        std::time_t local = std::mktime(&parts);
        if (local == static_cast<std::time_t>(-1))
            return std::nullopt;
        return static_cast<std::int64_t>(local);
    }
    std::int64_t offset = 0;
    if (s[at] == 'Z' && at + 1 == s.size()) {
        offset = 0;
    } else if (s[at] == '+' || s[at] == '-') {
        std::string_view zone = s.substr(at + 1);
        // A zone in none of the three forms (hh:mm, hhmm, hh) leaves these at -1 and is refused.
        // As zone runs to the end of the text, trailing characters change its length and fail the
        // same way.
        int oh = -1, om = -1;
        if (zone.size() == 5 && zone[2] == ':') {
            oh = digits(zone, 0, 2);
            om = digits(zone, 3, 2);
        } else if (zone.size() == 4) {
            oh = digits(zone, 0, 2);
            om = digits(zone, 2, 2);
        } else if (zone.size() == 2) {
            oh = digits(zone, 0, 2);
            om = 0;
        }
        if (oh < 0 || om < 0 || oh > 23 || om > 59)
            return std::nullopt;
        offset = (s[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
    } else {
        return std::nullopt;
    }
    // The fields are read as UTC and the offset is taken away: 12:00:00+02:00 has an offset of
    // 7,200 seconds and becomes 10:00:00 UTC. With a minus sign the offset is negative, so the
    // time moves later.
    return static_cast<std::int64_t>(timegm(&parts)) - offset;
}

ReleaseInfo::ReleaseInfo(ReleaseSettings settings)
    : shortVersion_(settings.shortVersion.value_or("\u2014")), buildNumber_(settings.buildNumber.value_or("\u2014")),
      supportEmail_(infoString(settings.supportEmail, kDefaultSupportEmail)), applicationId_(settings.applicationId)
{
    // An empty value and one that does not parse both end at the fallback. The fallback is
    // dereferenced unchecked, so each default link must itself pass parseLink.
    auto linkOr = [](const std::string& value, const char* fallback) {
        auto parsed = parseLink(infoString(value, fallback));
        return parsed ? *parsed : *parseLink(fallback);
    };
    releasesURL_ = linkOr(settings.releasesURL, kDefaultReleasesURL);
    privacyURL_ = linkOr(settings.privacyURL, kDefaultPrivacyURL);
}

// Only reports; the stored values stay as they are. The checks are independent, so one link can
// add two entries, one for the placeholder and one for a missing HTTPS scheme or host.
std::vector<std::string> ReleaseInfo::releaseConfigurationProblems() const
{
    std::vector<std::string> problems;
    if (releasesURL_.text.find(kPlaceholderHost) != std::string::npos)
        problems.push_back("releasesURL is still " + releasesURL_.text);

    if (supportEmail_.find(kPlaceholderHost) != std::string::npos) {
        problems.push_back("supportEmail is still " + supportEmail_);
    } else {
        // Reached only without the placeholder, so the address adds one problem at most. The test
        // covers the shape alone: exactly one "@" and no whitespace.
        std::size_t ats = 0;
        for (char c : supportEmail_)
            ats += c == '@';
        // Splitting at every "@" gives ats + 1 parts, empty ones included.
        if (ats + 1 != 2 || containsWhitespace(supportEmail_))
            problems.push_back("supportEmail is not a valid email address");
    }

    if (privacyURL_.text.find(kPlaceholderHost) != std::string::npos)
        problems.push_back("privacyURL is still " + privacyURL_.text);

    for (auto [name, link] : {std::pair{"releasesURL", &releasesURL_}, std::pair{"privacyURL", &privacyURL_}}) {
        // parseLink keeps the scheme's letters as written, so it is lowered here for "HTTPS" to
        // pass as well.
        bool https = link->scheme && platform::asciiLowered(*link->scheme) == "https";
        bool host = link->host && !link->host->empty();
        if (!https || !host)
            problems.push_back(std::string(name) + " must be an HTTPS URL with a host");
    }

    // The id names the desktop file and what the desktop keeps for the
    // program; it must be final before the first release.
    if (applicationId_.rfind("com.local.", 0) == 0)
        problems.push_back("application id is still " + applicationId_
                           + " \u2014 changing it later resets every user's settings and data folders");
    return problems;
}

} // namespace corvalinth
