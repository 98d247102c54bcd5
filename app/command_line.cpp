/*
 * Recognises the options that make the program a command-line tool, runs them, and decides whether
 * a window could open at all. One constant table drives this: its order settles which option wins,
 * its text is what arguments are compared with, and its flag both refuses an option at run time
 * and keeps it out of the no-display message. main looks for an option first and asks about the
 * display only when there is none. Messages written here go straight to the standard error
 * descriptor.
 */
#include "app/command_line.h"

#include "cleanup/report/diagnostic_report.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace corvalinth::app {

namespace {
struct OptionName {
    CommandLineOption option;
    const char* text;
    // False for the developer options, which this build refuses: they are
    // never offered, and running one only says so.
    bool works;
};
// In the order they are tested.
constexpr std::array<OptionName, 5> kOptions = {{
    {CommandLineOption::selfTest, "--self-test", false},
    {CommandLineOption::diagnosticReport, "--diagnostic-report", true},
    {CommandLineOption::measureScan, "--measure-scan", false},
    {CommandLineOption::checkConfig, "--check-config", true},
    {CommandLineOption::measureApps, "--measure-apps", false},
}};

// The search result is dereferenced without a test for end(), so each enumerator must have a row
// in kOptions; add the row together with a new enumerator.
const OptionName& entryOf(CommandLineOption option)
{
    return *std::find_if(kOptions.begin(), kOptions.end(),
                         [option](const OptionName& entry) { return entry.option == option; });
}
} // namespace

const char* commandLineOptionText(CommandLineOption option)
{
    return entryOf(option).text;
}

bool commandLineOptionWorks(CommandLineOption option)
{
    return entryOf(option).works;
}

std::optional<CommandLineOption> findCommandLineOption(const std::vector<std::string>& arguments)
{
    // The table is the outer loop, so its order beats the order typed: "--check-config
    // --diagnostic-report" answers diagnosticReport.
    for (const auto& candidate : kOptions)
        if (std::find(arguments.begin(), arguments.end(), candidate.text) != arguments.end())
            return candidate.option;
    return std::nullopt;
}

std::optional<std::string> missingDisplayMessage(const std::function<std::string(const char*)>& variable)
{
    const std::string x11 = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    const std::string platforms = variable("QT_QPA_PLATFORM");
    bool canShow = false;
    // An empty value counts as unset, and then either display server will do.
    if (platforms.empty()) {
        canShow = !x11.empty() || !wayland.empty();
    } else {
        // "wayland;xcb" names fallbacks; "xcb:option" carries options.
        std::size_t at = 0;
        // With "wayland;xcb:a" and only DISPLAY set, the entry at 0 to 7 fails, at becomes 8, and
        // "xcb:a" is cut to "xcb", which succeeds. The last entry has no semicolon, so min() turns
        // npos into the text's size, and end + 1 then ends the loop.
        while (at <= platforms.size() && !canShow) {
            const std::size_t end = std::min(platforms.find(';', at), platforms.size());
            const std::string entry = platforms.substr(at, end - at);
            const std::string name = entry.substr(0, entry.find(':'));
            if (name == "xcb")
                canShow = !x11.empty();
            else if (name.rfind("wayland", 0) == 0)
                canShow = !wayland.empty();
            else
                canShow = !name.empty(); // offscreen, vnc, eglfs…: no display server needed
            at = end + 1;
        }
    }
    if (canShow)
        return std::nullopt;
    std::string options;
    for (const auto& candidate : kOptions)
        if (candidate.works)
            options += (options.empty() ? "" : ", ") + std::string(candidate.text);
    return "corvalinth: the window needs a graphical session (no display is set); without one, these options work: "
           + options + "\n";
}

void writeToStandardError(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Any other failure drops the rest of the text silently, which also keeps the loop from
        // spinning on a write that makes no progress.
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

int runCommandLineOption(CommandLineOption option, const ReleaseInfo& release)
{
    if (!commandLineOptionWorks(option)) {
        // Nothing after the option (the path --measure-scan names) is looked at.
        writeToStandardError(std::string("corvalinth: ") + commandLineOptionText(option)
                             + " is unavailable in release builds.\n");
        return 2;
    }
    switch (option) {
    case CommandLineOption::diagnosticReport: return DiagnosticReport::printForCommandLine(release) ? 0 : 1;
    case CommandLineOption::checkConfig: {
        auto problems = release.releaseConfigurationProblems();
        for (const auto& problem : problems)
            writeToStandardError(problem + "\n");
        return problems.empty() ? 0 : 1;
    }
    // Already refused above by the table's flag; naming them without a default lets the compiler
    // warn about an enumerator that is not handled.
    case CommandLineOption::selfTest:
    case CommandLineOption::measureScan:
    case CommandLineOption::measureApps: break;
    }
    return 2;
}

} // namespace corvalinth::app
