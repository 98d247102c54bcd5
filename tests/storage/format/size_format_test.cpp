/*
 * Pins down the exact texts for sizes, rates, counts and counted nouns, and the decoding of C
 * character buffers. Most tests walk a table of inputs and expected strings. The locale tests
 * change the process environment and rely on formatCount following it from one call to the next,
 * so each change is scoped and undone. Where a needed locale can be neither found nor built, the
 * test is skipped.
 */
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/grouping_locale.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

using namespace corvalinth;

namespace {

struct SizeCase {
    std::int64_t bytes;
    const char* expected;
};

// Loads the locale on trial and frees it again. The process locale stays as it was, and a locale
// that cannot be loaded gives false.
bool localeLoads(const std::string& name)
{
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
    if (l)
        freelocale(l);
    return l != nullptr;
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name as a bare pointer, so the name must outlive the object; string literals do.
    // The old value is copied, because setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist before is removed again, not left behind as an empty one.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(SizeFormat, MainDecimalFormat)
{
    // Units step by 1000, with one decimal below 10 and none from there on: 9'949 is 9.949 and
    // gives "9.9", 999'499 is 999.499 and gives "999". PB is the last unit, so larger values just
    // grow in front of it. Negative values stay in bytes.
    const SizeCase cases[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1'000, "1.0 KB"},
        {1'500, "1.5 KB"},
        {9'949, "9.9 KB"},
        {9'999, "10.0 KB"}, // below 10 before rounding: one decimal
        {10'000, "10 KB"},
        {999'499, "999 KB"},
        {999'999, "1000 KB"}, // the unit is chosen before the number is rounded
        {1'000'000, "1.0 MB"},
        {1'234'567'890, "1.2 GB"},
        {1'000'000'000'000'000, "1.0 PB"},
        {2'000'000'000'000'000'000, "2000 PB"},
        {INT64_MAX, "9223 PB"},
        {-5'000, "-5000 B"},
        {INT64_MIN, "-9223372036854775808 B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatBytes(c.bytes), c.expected) << c.bytes;
}

TEST(SizeFormat, PreciseCompactAndBinaryVariants)
{
    // Two decimals in every scaled unit, whatever the size of the number; plain bytes get none.
    const SizeCase precise[] = {
        {1'234'567, "1.23 MB"}, {999, "999 B"}, {1'000, "1.00 KB"}, {999'999, "1000.00 KB"}, {-1, "-1 B"}};
    for (const auto& c : precise)
        EXPECT_EQ(formatBytesPrecise(c.bytes), c.expected) << c.bytes;

    // Rounds like the main format but drops the space, and drops the B once a unit letter stands
    // there. Plain bytes keep theirs.
    const SizeCase compact[] = {{1'500, "1.5K"},    {25'000'000, "25M"}, {999, "999B"},
                                {-2'000, "-2000B"}, {999'999, "1000K"},  {3'000'000'000'000'000, "3.0P"}};
    for (const auto& c : compact)
        EXPECT_EQ(formatBytesCompact(c.bytes), c.expected) << c.bytes;

    // Here the steps are 1024 and T is the last unit, so 1LL << 50 reads "1024T". 1'048'575 is one
    // byte short of a megabyte: it stays in K, and 1023.999 rounds up to 1024.
    const SizeCase binary[] = {
        {1'023, "1023B"},        {1'024, "1.0K"},      {1'536, "1.5K"},    {10'240, "10K"},
        {17'179'869'184, "16G"}, {1LL << 50, "1024T"}, {-4'096, "-4096B"}, {1'048'575, "1024K"},
    };
    for (const auto& c : binary)
        EXPECT_EQ(formatBytesBinaryCompact(c.bytes), c.expected) << c.bytes;
}

TEST(SizeFormat, RateSteps)
{
    // Rates keep one decimal even above 10, so 999'999 becomes 999.999 and then "1000.0 KB".
    const SizeCase cases[] = {
        {999, "999 B"},
        {1'000, "1.0 KB"},
        {999'999, "1000.0 KB"},
        {1'048'576, "1.0 MB"},
        {999'999'999, "1000.0 MB"},
        {5'000'000'000, "5.0 GB"},
        {5'000'000'000'000, "5000.0 GB"}, // no terabyte step
        {-1, "-1 B"},
        {0, "0 B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRate(c.bytes), c.expected) << c.bytes;
}

TEST(SizeFormat, GroupsDigitsByTheGivenRules)
{
    // Each byte of the second string is a group size, counted from the right, and the last one
    // repeats. "\3\2" therefore cuts 123456789 into 789, 56, 34 and 12. CHAR_MAX ends the
    // grouping, which leaves "1234" whole in front of "567".
    const NumberGrouping english{",", "\3\3"};
    const NumberGrouping indian{",", "\3\2"};
    const NumberGrouping oneGroupOnly{" ", std::string("\3") + char(CHAR_MAX)};
    const NumberGrouping narrowSpace{"\u202F", "\3"};
    struct Case {
        std::int64_t value;
        NumberGrouping grouping;
        const char* expected;
    };
    // The sign is no digit: -999 gets no separator. INT64_MIN is here because its magnitude does
    // not fit in a signed 64-bit integer, so simply negating it would overflow.
    const Case cases[] = {
        {0, english, "0"},
        {999, english, "999"},
        {1'000, english, "1,000"},
        {1'234'567, english, "1,234,567"},
        {-1'234, english, "-1,234"},
        {-999, english, "-999"},
        {INT64_MIN, english, "-9,223,372,036,854,775,808"},
        {INT64_MAX, english, "9,223,372,036,854,775,807"},
        {123'456'789, indian, "12,34,56,789"},
        {1'234'567, oneGroupOnly, "1234 567"},
        {1'234'567, narrowSpace, "1\u202F234\u202F567"},
        {1'234'567, NumberGrouping{}, "1234567"},        // the C locale groups nothing
        {1'234'567, NumberGrouping{",", ""}, "1234567"}, // no group sizes
        {1'234'567, NumberGrouping{"", "\3"}, "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCount(c.value, c.grouping), c.expected) << c.value << " / " << c.expected;
}

TEST(SizeFormat, CountedNounIsSingularOnlyForOneAndGroupsItsDigits)
{
    const NumberGrouping english{",", "\3"};
    // Only exactly 1 takes the singular; 0 and -1 take the plural. Rows that give no plural of
    // their own get the singular plus "s", while "copy" needs "copies" spelled out.
    const struct {
        std::int64_t count;
        const char* singular;
        const char* plural;
        const char* expected;
    } cases[] = {
        {0, "file", "", "0 files"},
        {1, "file", "", "1 file"},
        {2, "file", "", "2 files"},
        {-1, "file", "", "-1 files"},
        {1'234'567, "file", "", "1,234,567 files"},
        {1, "copy", "copies", "1 copy"},
        {3, "copy", "copies", "3 copies"},
        {1'000, "copy", "copies", "1,000 copies"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countedNoun(c.count, c.singular, c.plural, english), c.expected) << c.expected;
    // The plain form follows the user's locale as formatCount does.
    EXPECT_EQ(countedNoun(12'345, "item"), formatCount(12'345) + " items");
    EXPECT_EQ(countedNoun(1, "item"), "1 item");
}

TEST(SizeFormat, PlainCountsKeepBareDigitsInALocaleThatGroups)
{
    // Must live through the whole test. Without a locale that groups, "1200 caches" would prove
    // nothing, which is why the last check shows formatCount grouping the same number.
    corvalinth::testing::GroupingLocale locale;
    if (!locale.available())
        GTEST_SKIP() << "en_US.UTF-8 is not installed and localedef could not build it (Debian package \"locales\")";
    const struct {
        std::int64_t count;
        const char* singular;
        const char* plural;
        const char* expected;
    } cases[] = {
        {0, "cache", "", "0 caches"},
        {1, "cache", "", "1 cache"},
        {1'200, "cache", "", "1200 caches"},
        {1'000, "copy", "copies", "1000 copies"},
        {-1'234'567, "file", "", "-1234567 files"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainCountedNoun(c.count, c.singular, c.plural), c.expected) << c.expected;
    EXPECT_EQ(plainCount(1'234'567), "1234567");
    EXPECT_EQ(formatCount(1'234'567), "1,234,567"); // the locale does group
}

TEST(SizeFormat, CountFollowsTheUserLocaleAndSizesKeepTheirDot)
{
    if (!corvalinth::testing::makeLocalesAvailable({"en_US", "de_DE"}))
        GTEST_SKIP() << "en_US.UTF-8 and de_DE.UTF-8 are not installed and localedef could not build them "
                        "(Debian package \"locales\")";

    // LC_ALL outranks LC_NUMERIC, which outranks LANG. Values inherited from the caller are
    // covered here so that each block below decides the locale alone.
    ScopedEnv lcNumeric("LC_NUMERIC", "");
    ScopedEnv lang("LANG", "C");
    {
        ScopedEnv all("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(formatCount(1'234'567), "1,234,567");
        EXPECT_EQ(formatCount(0), "0");
        EXPECT_EQ(formatCount(-1'234), "-1,234");
    }
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(formatCount(1'234'567), "1.234.567");
        EXPECT_EQ(formatCount(-9'999), "-9.999");
        // What a GUI does at start-up: the process locale becomes German,
        // so printf would write "1,5"; sizes must still read "1.5".
        ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
        // A control: it proves that printf really writes the decimal comma now. Otherwise the size
        // checks after it would pass without testing anything.
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 1.5);
        EXPECT_STREQ(printed, "1,5");
        EXPECT_EQ(formatBytes(1'500), "1.5 KB");
        EXPECT_EQ(formatBytesPrecise(1'234'567), "1.23 MB");
        EXPECT_EQ(formatBytesCompact(1'500), "1.5K");
        EXPECT_EQ(formatBytesBinaryCompact(1'536), "1.5K");
        EXPECT_EQ(formatRate(1'500), "1.5 KB");
        // ScopedEnv restores only the environment. The process locale set above would otherwise
        // stay German for the tests that follow.
        std::setlocale(LC_ALL, "C");
    }
    {
        // LANG alone names the locale when nothing more specific is set.
        ScopedEnv all("LC_ALL", "");
        // Hides the outer LANG value for this block; its destructor brings "C" back.
        ScopedEnv german("LANG", "de_DE.UTF-8");
        EXPECT_EQ(formatCount(1'000), "1.000");
    }
    {
        // A locale that is not installed groups nothing rather than failing.
        ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");
        EXPECT_EQ(formatCount(1'234'567), "1234567");
    }
}

// A locale whose negative sign is the true minus (U+2212) writes it; one
// built here from the en_US sources with only that sign changed.
TEST(SizeFormat, CountWritesTheLocalesMinusSign)
{
    corvalinth::testing::TempFolder folder;
    const std::string source = folder.str() + "/xx_MINUS";
    int status = 0;
    // localedef runs only if sed succeeded, and its output is discarded. Whether the build worked
    // is judged below by trying to load the result.
    corvalinth::testing::runCommand("sed 's/^negative_sign .*/negative_sign \"<U2212>\"/' "
                                    "/usr/share/i18n/locales/en_US > '"
                                        + source + "' && localedef -i '" + source + "' -f UTF-8 '" + folder.str()
                                        + "/xx_MINUS.UTF-8' >/dev/null 2>&1",
                                    &status);
    // Makes the C library look for locales in the temporary folder, so it has to be set before the
    // trial load.
    ScopedEnv locales("LOCPATH", folder.str().c_str());
    if (!localeLoads("xx_MINUS.UTF-8"))
        GTEST_SKIP() << "localedef could not build a locale from the en_US sources (Debian package \"locales\")";
    ScopedEnv all("LC_ALL", "xx_MINUS.UTF-8");
    EXPECT_EQ(formatCount(-1'234'567), "\u22121,234,567");
    EXPECT_EQ(formatCount(1'234), "1,234");
    EXPECT_EQ(numberGroupingOfLocale("xx_MINUS.UTF-8")->minus, "\u2212");
}

TEST(SizeFormat, TextFromCCharacterBuffers)
{
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    // Strings with a zero byte inside are given an explicit length, or they would end there. Some
    // literals are split because a \x escape swallows every hex digit after it: "\xFFb" would be a
    // single escape. E2 82 is a valid beginning and gives one replacement, but ED may not be
    // followed by A0, so there each byte is replaced by itself.
    const Case cases[] = {
        {std::string("abc\0more", 8), "abc"},
        {"no zero byte", "no zero byte"},
        {"", ""},
        {std::string("\0abc", 4), ""},
        {"caf\xC3\xA9 \xF0\x9F\x93\x80", "caf\xC3\xA9 \xF0\x9F\x93\x80"}, // two- and four-byte sequences kept
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\xE2\x82", r}, // a cut-off sequence is one replacement
        {"\xE2\x82"
         "A",
         r + "A"},
        {"\xED\xA0\x80", r + r + r},              // a surrogate is not UTF-8
        {"\xC0\xAF", r + r},                      // nor is an overlong form
        {"\xF4\x90\x80\x80", r + r + r + r},      // nor anything above U+10FFFF
        {std::string("x\xC3\0\xA9", 4), "x" + r}, // stops at the zero byte, even mid-sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringFromCChars(std::span<const char>(c.bytes.data(), c.bytes.size())), c.expected) << c.bytes;

    // The '0' is the digit and belongs to the text; the plain 0 after it ends it, so "xyz" is
    // ignored.
    const char buffer[8] = {'e', 't', 'h', '0', 0, 'x', 'y', 'z'};
    EXPECT_EQ(stringFromCChars(buffer), "eth0");
}
