/*
 * Checks when a start without a usable display is refused and what the refusal says. Both tests
 * pass missingDisplayMessage a lookup function in place of the real environment, so the session
 * they run in doesn't affect the result. The first looks variables up in a table; the second takes
 * the message for an empty environment and compares the options it lists with what
 * commandLineOptionWorks and runCommandLineOption say of them.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

using corvalinth::app::CommandLineOption;
using corvalinth::app::missingDisplayMessage;

namespace {
std::string messageWithNoDisplay()
{
    // An absent message becomes an empty string, so a caller's comparison fails instead of an
    // exception being thrown.
    return missingDisplayMessage([](const char*) { return std::string(); }).value_or("");
}
} // namespace

TEST(MissingDisplay, WindowIsRefusedOnlyWhenNoPlatformCanShowIt)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        bool refused;
    } cases[] = {
        {"nothing set", {}, true},
        {"X11", {{"DISPLAY", ":0"}}, false},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"xcb asked for without an X server", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"wayland asked for on X11 only", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, true},
        {"a fallback that can show", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, false},
        {"platform options", {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, false},
        {"offscreen needs no server", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"an empty display is none", {{"DISPLAY", ""}}, true},
    };
    for (const Case& c : cases) {
        // An absent name gives an empty string, so an unset DISPLAY and one set to "" look the
        // same to the function.
        const auto message = missingDisplayMessage([&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        EXPECT_EQ(message.has_value(), c.refused) << c.what;
        if (!message)
            continue;
        // One line that names what is missing.
        EXPECT_EQ(message->find('\n'), message->size() - 1) << c.what;
        EXPECT_NE(message->find("graphical session"), std::string::npos);
        // The wording doesn't depend on which variables were set.
        EXPECT_EQ(*message, messageWithNoDisplay());
    }
}

// The message offers what this build runs and nothing it refuses: an option
// is listed exactly when running it does something other than refuse.
TEST(MissingDisplay, OffersOnlyTheOptionsThisBuildRuns)
{
    const std::string message = messageWithNoDisplay();
    const corvalinth::ReleaseInfo release(corvalinth::ReleaseSettings{});
    struct Case {
        CommandLineOption option;
        bool works;
    } cases[] = {
        {CommandLineOption::selfTest, false},    {CommandLineOption::diagnosticReport, true},
        {CommandLineOption::measureScan, false}, {CommandLineOption::checkConfig, true},
        {CommandLineOption::measureApps, false},
    };
    for (const Case& c : cases) {
        const std::string text = corvalinth::app::commandLineOptionText(c.option);
        EXPECT_EQ(corvalinth::app::commandLineOptionWorks(c.option), c.works) << text;
        // Listed as a whole word: "--measure-scan" must not hide in another.
        const bool listed =
            message.find(" " + text + ",") != std::string::npos || message.find(" " + text + "\n") != std::string::npos;
        EXPECT_EQ(listed, c.works) << text << " in: " << message;
        // Only options expected to refuse are run; a working one would do its job here.
        if (!c.works) {
            EXPECT_EQ(corvalinth::app::runCommandLineOption(c.option, release), 2) << text;
        }
    }
    // Pins the order and the ending. Without ": --" in the message, substr would throw.
    EXPECT_EQ(message.substr(message.find(": --")), ": --diagnostic-report, --check-config\n");
}
