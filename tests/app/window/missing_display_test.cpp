#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

using corvalinth::app::missingDisplayMessage;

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
        const auto message = missingDisplayMessage([&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        });
        EXPECT_EQ(message.has_value(), c.refused) << c.what;
        if (!message)
            continue;
        // One line that names what is missing and every option that works.
        EXPECT_EQ(message->find('\n'), message->size() - 1) << c.what;
        EXPECT_NE(message->find("graphical session"), std::string::npos);
        for (const char* option :
             {"--self-test", "--diagnostic-report", "--measure-scan", "--check-config", "--measure-apps"})
            EXPECT_NE(message->find(option), std::string::npos) << option;
    }
}
