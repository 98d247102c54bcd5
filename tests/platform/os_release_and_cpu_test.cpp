/*
 * Checks how the system and its processor are named, first from fixed text and then against the
 * machine running the tests. The parsers take their input as strings, so odd lines can be tried
 * without touching real files. The tests on the live machine work out what to expect from uname
 * and /proc and so hold on differing systems.
 */
#include "platform/cpu_info.h"
#include "platform/os_release.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/utsname.h>

using namespace corvalinth::platform;

TEST(OsRelease, ParsesQuotedValuesAndIgnoresTheRest)
{
    // Inside double quotes a backslash escape is undone and nothing is expanded: \$HOME comes out
    // as the plain text $HOME.
    auto r = parseOsRelease("# comment\n"
                            "NAME=\"Debian GNU/Linux\"\n"
                            "PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"\n"
                            "VERSION='12 (bookworm)'\n"
                            "broken line\n"
                            "=nokey\n");
    EXPECT_EQ(r.name, "Debian GNU/Linux");
    EXPECT_EQ(r.prettyName, "Say \"hi\" $HOME");
    EXPECT_EQ(r.version, "12 (bookworm)");
    // The carriage return of a CRLF line must go too, or the name would be "Alpine\r".
    auto bare = parseOsRelease("NAME=Alpine\r\nVERSION=3.19\n");
    EXPECT_EQ(bare.name, "Alpine");
    EXPECT_EQ(bare.version, "3.19");
}

TEST(OsRelease, VersionStringFallsBackStepByStep)
{
    // The fields are the pretty name, the name and the version. The pretty name wins whole, so the
    // version is not added a second time.
    EXPECT_EQ(osVersionString({"Debian GNU/Linux 12 (bookworm)", "Debian GNU/Linux", "12"}, "6.1.0"),
              "Debian GNU/Linux 12 (bookworm), kernel 6.1.0");
    EXPECT_EQ(osVersionString({"", "Alpine", "3.19"}, "6.6"), "Alpine 3.19, kernel 6.6");
    EXPECT_EQ(osVersionString({"", "Alpine", ""}, ""), "Alpine");
    EXPECT_EQ(osVersionString({}, "6.6"), "Linux, kernel 6.6");
}

TEST(OsRelease, ThisSystemIsNamedFromItsOwnFiles)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    std::string line = osVersionString();
    EXPECT_TRUE(line.ends_with(std::string(", kernel ") + names.release)) << line;
    OsRelease release = readOsRelease();
    // A system may have no pretty name, and then there is nothing to compare. The rfind from
    // position 0 tests for a prefix.
    if (!release.prettyName.empty()) {
        EXPECT_EQ(line.rfind(release.prettyName, 0), 0u) << line;
    }
}

TEST(CpuInfo, ModelFromEachKindOfCpuinfo)
{
    EXPECT_EQ(processorModel("processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\n"
                             "processor\t: 1\nmodel name\t: AMD EPYC 7B13\n"),
              "AMD EPYC 7B13");
    // ARM boards: "Hardware" or "Model"; the per-core "CPU part" is no name.
    EXPECT_EQ(processorModel("processor\t: 0\nCPU part\t: 0xd08\n\nHardware\t: BCM2835\nModel\t: Raspberry Pi 4\n"),
              "BCM2835");
    EXPECT_EQ(processorModel("processor\t: 0\nCPU part\t: 0xd08\n\nModel\t: Raspberry Pi 4 Model B Rev 1.4\n"),
              "Raspberry Pi 4 Model B Rev 1.4");
    EXPECT_EQ(processorModel("processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\n"),
              "POWER9 (raw), altivec supported");
    // A key with an empty value gives no model; the text of the next line must not be taken for
    // it.
    EXPECT_EQ(processorModel("model name\t:\nprocessor\t: 0\n"), "");
    EXPECT_EQ(processorModel(""), "");
}

TEST(CpuInfo, ThisProcessorIsNamedFromProc)
{
    std::ifstream in("/proc/cpuinfo");
    std::ostringstream text;
    text << in.rdbuf();
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    std::string model = processorModel(text.str());
    // Without a model, the machine name stands alone, with no brackets.
    std::string expected = model.empty() ? names.machine : model + " (" + names.machine + ")";
    EXPECT_EQ(processorName(), expected);
}
