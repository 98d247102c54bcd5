#include "tests/app/program/run_program.h"
#include "tests/support/test_home.h"

#include <future>
#include <sys/stat.h>

using corvalinth::testing::plainEnvironment;
using corvalinth::testing::runProgram;
using corvalinth::testing::TempFolder;

namespace {
const std::string kProgram = CORVALINTH_PROGRAM;
const std::string kConfigured = CORVALINTH_CONFIGURED_PROGRAM;
const std::string kPlaceholderProblems = "releasesURL is still https://placeholder.invalid/vestrami/releases\n"
                                         "supportEmail is still support@placeholder.invalid\n"
                                         "privacyURL is still https://placeholder.invalid/vestrami/privacy\n";

// Runs the program with arguments that hold no option: it goes on to open its
// window (on the offscreen platform here) and keeps running until it is
// stopped, without a word from the command line.
corvalinth::testing::ProgramRun runToWindow(const std::vector<std::string>& args, const std::string& home)
{
    auto env = plainEnvironment(home);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_RUNTIME_DIR=" + home);
    return runProgram(kProgram, args, env, 4);
}

std::string notice(const std::string& option)
{
    return "corvalinth: " + option + " is unavailable in release builds.\n";
}
} // namespace

TEST(CheckConfig, DefaultBuildListsThePlaceholdersOnStandardErrorAndFails)
{
    TempFolder home;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check-config"}, std::vector<std::string>{"not-an-option", "--check-config"}}) {
        auto run = runProgram(kProgram, args, plainEnvironment(home.str()));
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, kPlaceholderProblems);
    }
}

TEST(CheckConfig, ConfiguredBuildPrintsNothingAndSucceeds)
{
    TempFolder home;
    auto run = runProgram(kConfigured, {"--check-config"}, plainEnvironment(home.str()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, FirstOptionInTheFixedOrderDecides)
{
    TempFolder home;
    auto env = plainEnvironment(home.str());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--check-config", "--diagnostic-report"},
                                                 std::vector<std::string>{"--diagnostic-report", "--check-config"},
                                                 std::vector<std::string>{"--measure-apps", "--diagnostic-report"}}) {
        auto run = runProgram(kProgram, args, env);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Corvalinth diagnostic report\n", 0), 0u);
    }

    auto selfTest = runProgram(kProgram, {"--measure-apps", "--self-test"}, env);
    EXPECT_EQ(selfTest.status, 2);
    EXPECT_EQ(selfTest.out, "");
    EXPECT_EQ(selfTest.err, notice("--self-test"));

    auto apps = runProgram(kProgram, {"--measure-apps", "--check-config"}, env);
    EXPECT_EQ(apps.status, 1);
    EXPECT_EQ(apps.err, kPlaceholderProblems);

    auto measureApps = runProgram(kProgram, {"--measure-apps"}, env);
    EXPECT_EQ(measureApps.status, 2);
    EXPECT_EQ(measureApps.err, notice("--measure-apps"));
}

TEST(CommandLine, WithoutADisplayTheWindowSaysSoInOneLineAndOptionsStillWork)
{
    TempFolder home;
    // No DISPLAY, no WAYLAND_DISPLAY, no platform named: what a login over
    // ssh or a service sees. Only the options this build runs are offered.
    auto run = runProgram(kProgram, {}, plainEnvironment(home.str()), 20);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "corvalinth: the window needs a graphical session (no display is set); without one, these options work: "
              "--diagnostic-report, --check-config\n");
    // The X11 platform named, with no X server to reach, says the same.
    auto env = plainEnvironment(home.str());
    env.push_back("QT_QPA_PLATFORM=xcb");
    auto xcb = runProgram(kProgram, {}, env, 20);
    EXPECT_EQ(xcb.status, 1);
    EXPECT_EQ(xcb.err, run.err);
    // A folder to open changes nothing.
    auto withFolder = runProgram(kProgram, {home.str()}, plainEnvironment(home.str()), 20);
    EXPECT_EQ(withFolder.status, 1);
    EXPECT_EQ(withFolder.err, run.err);

    auto report = runProgram(kProgram, {"--diagnostic-report"}, plainEnvironment(home.str()));
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.out.rfind("Corvalinth diagnostic report\n", 0), 0u);
}

TEST(CommandLine, MeasureScanRefusesWithoutLookingAtThePath)
{
    TempFolder folder;
    // Opening a FIFO for reading blocks until a writer comes, so a program
    // that looked at the path would hang here and time out.
    std::string fifo = folder.str() + "/x";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/x")}) {
        auto run = runProgram(kProgram, {"--measure-scan", path}, plainEnvironment(folder.str()), 10);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, notice("--measure-scan"));
    }
}

TEST(CommandLine, OnlyWholeExactArgumentsMatch)
{
    TempFolder home;
    const std::vector<std::string> args = {"-check-config", "--Check-Config",          "--check-config=1", "--check",
                                           "check-config",  "--diagnostic-report=yes", "--SELF-TEST"};
    std::vector<std::future<corvalinth::testing::ProgramRun>> runs;
    for (const std::string& arg : args)
        runs.push_back(std::async(std::launch::async, [&home, arg] { return runToWindow({arg}, home.str()); }));
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto run = runs[i].get();
        // Nothing matched, so the program went on to its window and stayed.
        EXPECT_TRUE(run.timedOut) << args[i] << " ended with " << run.status << ": " << run.err;
        EXPECT_EQ(run.out, "") << args[i];
        EXPECT_EQ(run.err.find("unavailable"), std::string::npos) << args[i];
    }
}

TEST(CommandLine, WithoutAnOptionOpensTheWindow)
{
    TempFolder home;
    auto run = runToWindow({}, home.str());
    EXPECT_TRUE(run.timedOut) << "ended with " << run.status << ": " << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(CommandLine, ReportThatCannotBeWrittenFails)
{
    // /dev/full takes no bytes: the report must not claim success.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    TempFolder home;
    auto run = runProgram(kProgram, {"--diagnostic-report"}, plainEnvironment(home.str()), 60, "/dev/full");
    EXPECT_EQ(run.status, 1);
}
