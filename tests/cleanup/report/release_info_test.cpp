/*
 * Checks the values and texts that ReleaseInfo derives from its ReleaseSettings, and the free
 * functions that parse links and dates and word the age of the last update check. configured()
 * supplies settings without problems; tests then change single fields, so a reported problem can
 * be traced to that change. Times are seconds since 1970, and updateCheckSentence() takes the
 * current time as an argument, so its table needs no clock.
 */
#include "cleanup/report/release_info.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace corvalinth;

namespace {
ReleaseSettings configured()
{
    ReleaseSettings s;
    s.shortVersion = "1.2.0";
    s.buildNumber = "42";
    s.releasesURL = "https://www.vestrami.org/releases";
    s.privacyURL = "https://www.vestrami.org/privacy";
    s.supportEmail = "support@vestrami.org";
    s.applicationId = "com.vestrami.orbit";
    return s;
}
} // namespace

TEST(ReleaseConfiguration, PlaceholdersAreReportedInTheFixedOrder)
{
    // Links and address stay at their defaults, which are the placeholders; applicationId is
    // filled in so that the list holds those three alone.
    ReleaseSettings s;
    s.applicationId = "com.vestrami.orbit";
    EXPECT_EQ(ReleaseInfo(s).releaseConfigurationProblems(),
              (std::vector<std::string>{"releasesURL is still https://placeholder.invalid/vestrami/releases",
                                        "supportEmail is still support@placeholder.invalid",
                                        "privacyURL is still https://placeholder.invalid/vestrami/privacy"}));
    EXPECT_TRUE(ReleaseInfo(configured()).releaseConfigurationProblems().empty());
}

TEST(ReleaseConfiguration, EveryKindOfProblemInOrder)
{
    ReleaseSettings s = configured();
    s.releasesURL = "http://www.vestrami.org/releases";
    s.supportEmail = "a@b@c";
    s.privacyURL = "https:///privacy"; // no host
    s.applicationId = "com.local.corvalinth";
    // These problems start with the address, whereas the placeholder list starts with releasesURL,
    // so the two orders differ. The application id comes last.
    EXPECT_EQ(ReleaseInfo(s).releaseConfigurationProblems(),
              (std::vector<std::string>{
                  "supportEmail is not a valid email address",
                  "releasesURL must be an HTTPS URL with a host",
                  "privacyURL must be an HTTPS URL with a host",
                  "application id is still com.local.corvalinth \u2014 changing it later resets every user's "
                  "settings and data folders",
              }));
}

TEST(ReleaseConfiguration, AddressAndLinkTable)
{
    struct Case {
        const char* email;
        const char* releases;
        std::size_t problems;
    };
    // An address has to split into two parts at @ and hold no whitespace: a@b@c has three parts,
    // abc one. A link needs the https scheme and a host, and may carry a user name and a port.
    // Each bad row breaks one field, so its count is 1.
    const Case cases[] = {
        {"support@vestrami.org", "HTTPS://www.vestrami.org/releases", 0}, // scheme in capitals passes
        {"a@", "https://www.vestrami.org/releases", 0},                   // two parts: passes the shape test
        {"a@b@c", "https://www.vestrami.org/releases", 1},
        {"a b@c", "https://www.vestrami.org/releases", 1},
        {"a\u00a0b@c", "https://www.vestrami.org/releases", 1}, // no-break space is whitespace too
        {"a\tb@c", "https://www.vestrami.org/releases", 1},
        {"abc", "https://www.vestrami.org/releases", 1},
        {"support@vestrami.org", "ftp://www.vestrami.org/releases", 1},
        {"support@vestrami.org", "www.vestrami.org/releases", 1}, // no scheme
        {"support@vestrami.org", "https:releases", 1},            // no host
        {"support@vestrami.org", "https://user@www.vestrami.org:8443/r", 0},
    };
    for (const auto& c : cases) {
        ReleaseSettings s = configured();
        s.supportEmail = c.email;
        s.releasesURL = c.releases;
        EXPECT_EQ(ReleaseInfo(s).releaseConfigurationProblems().size(), c.problems) << c.email << " " << c.releases;
    }
}

TEST(ReleaseConfiguration, UnparsableLinkFallsBackToThePlaceholder)
{
    ReleaseSettings s = configured();
    // The space makes the link unparsable, so releasesURL() returns the placeholder, and the
    // problem is reported as a placeholder still in use rather than as a bad HTTPS link.
    s.releasesURL = "https://www.vestrami.org/release notes";
    ReleaseInfo info(s);
    EXPECT_EQ(info.releasesURL().text, "https://placeholder.invalid/vestrami/releases");
    EXPECT_EQ(info.releaseConfigurationProblems(),
              (std::vector<std::string>{"releasesURL is still https://placeholder.invalid/vestrami/releases"}));
    // One breach each: no text, a % without two hex digits, a letter in the port, a bracket left
    // open, and a non-ASCII letter in the scheme.
    for (const char* bad : {"", "https://exa%zzmple.org", "https://host:80a/", "https://[::1/x", "h\u00e9://x"})
        EXPECT_FALSE(parseLink(bad).has_value()) << bad;
    auto ipv6 = parseLink("https://[::1]:8080/x");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host, "[::1]");
}

TEST(ReleaseInfoValues, VersionAndBuildFallBackToDashOnlyWhenMissing)
{
    ReleaseSettings s;
    EXPECT_EQ(ReleaseInfo(s).shortVersion(), "\u2014");
    EXPECT_EQ(ReleaseInfo(s).buildNumber(), "\u2014");
    // Empty text is a value here and is kept, while an unset field gives the dash. infoString()
    // below treats empty text as missing.
    s.shortVersion = "";
    EXPECT_EQ(ReleaseInfo(s).shortVersion(), "");
    EXPECT_EQ(ReleaseInfo(configured()).problemReport().subject, "Corvalinth 1.2.0 (build 42) \u2014 problem report");
    EXPECT_EQ(ReleaseInfo(ReleaseSettings{}).problemReport().subject,
              "Corvalinth \u2014 (build \u2014) \u2014 problem report");
    EXPECT_EQ(infoString("", "fallback"), "fallback");
    EXPECT_EQ(infoString("x", "fallback"), "x");
}

TEST(UpdateCheckSentence, CountsWholeDaysOfElapsedTime)
{
    // 2026-12-16 10:00 UTC; the stored check 23 hours earlier lies on the
    // previous calendar day in every time zone near UTC.
    const std::int64_t now = 1'797'415'200;
    struct Case {
        std::optional<std::int64_t> last;
        const char* sentence;
    };
    // The age is the elapsed seconds divided by 86,400, rounded down: 86,399 gives 0 and reads as
    // today, 172,799 gives 1 and reads as yesterday, 259,205 gives 3. One hour ahead still reads
    // as today, two days ahead as a date in the future.
    const Case cases[] = {
        {std::nullopt, "You have not checked for a newer version yet."},
        {now, "You checked for a newer version today."},
        {now - 23 * 3600, "You checked for a newer version today."},
        {now - 86'399, "You checked for a newer version today."},
        {now - 86'400, "You last checked for a newer version yesterday."},
        {now - 2 * 86'400 + 1, "You last checked for a newer version yesterday."},
        {now - 3 * 86'400 - 5, "You last checked for a newer version 3 days ago."},
        {now - 400 * 86'400, "You last checked for a newer version 400 days ago."},
        {now + 3600, "You checked for a newer version today."}, // a clock a little ahead
        {now + 2 * 86'400, "Your last check for a newer version is dated in the future; check again to set it right."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updateCheckSentence(c.last, now), c.sentence);
}

TEST(UpdateCheckSentence, CheckAcrossMidnightIsToday)
{
    // Midnight in the local zone, then 23 hours spanning it.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether daylight saving time applied at that midnight; the flag copied
    // from the current time could put it an hour off.
    local.tm_isdst = -1;
    const std::int64_t midnight = std::mktime(&local);
    const std::int64_t last = midnight - 2 * 3600; // 22:00 the day before
    EXPECT_EQ(updateCheckSentence(last, last + 23 * 3600), "You checked for a newer version today.");
}

TEST(IsoDates, StoredFormAndTheFormsQtWrites)
{
    const std::int64_t when = 1'797'415'200;
    EXPECT_EQ(isoDateText(when), "2026-12-16T10:00:00Z");
    EXPECT_EQ(parseIsoDate(isoDateText(when)), when);
    EXPECT_EQ(parseIsoDate("2026-12-16T12:00:00+02:00"), when);
    // The fraction is dropped and the offset may lack its colon: 05:30 plus 4:30 is 10:00 UTC.
    EXPECT_EQ(parseIsoDate("2026-12-16T05:30:00.250-0430"), when);
    // Text without a zone is read as local time, so the expected value comes from mktime. tm_year
    // counts from 1900 and tm_mon from 0, which makes 126 and 11 December 2026.
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 10;
    local.tm_isdst = -1;
    EXPECT_EQ(parseIsoDate("2026-12-16T10:00:00"), static_cast<std::int64_t>(std::mktime(&local)));
    // Near misses are refused as well as plain words: month 13, a date without a time, an unknown
    // zone letter, and an offset with a one-digit hour.
    for (const char* bad : {"", "yesterday", "@DateTime(\\0\\0\\0\\x10)", "2026-13-01T00:00:00Z", "2026-12-16",
                            "2026-12-16T10:00:00Q", "2026-12-16T10:00:00+2:00"})
        EXPECT_FALSE(parseIsoDate(bad).has_value()) << bad;
}
