#pragma once

#include "cleanup/report/release_info.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The options that turn the program into a command-line tool for one run.
// They are checked before anything of the windowed application exists (no Qt
// object, no setting, no window), so they work without a display.
namespace corvalinth::app {

enum class CommandLineOption { selfTest, diagnosticReport, measureScan, checkConfig, measureApps };

// The first option of the fixed order --self-test, --diagnostic-report,
// --measure-scan, --check-config, --measure-apps that some argument equals
// exactly (anywhere in the list; case, prefix and attached values never
// match); none when no argument is an option.
std::optional<CommandLineOption> findCommandLineOption(const std::vector<std::string>& arguments);

// The option as it is typed ("--self-test").
const char* commandLineOptionText(CommandLineOption option);
// Whether this build runs the option; the developer options (--self-test,
// --measure-scan, --measure-apps) are refused with status 2.
bool commandLineOptionWorks(CommandLineOption option);

// Runs the option and returns the process's exit status.
int runCommandLineOption(CommandLineOption option, const ReleaseInfo& release);

// Whether this start can open a window, judged from the environment before
// any Qt object exists (Qt's platform plugin would abort the process): the
// one line saying a graphical session is needed and which options work
// without one (only those this build runs), or none when a display is
// there. `variable` reads the environment ("" for an unset variable).
std::optional<std::string> missingDisplayMessage(const std::function<std::string(const char*)>& variable);

// Writes `text` to standard error in one write (unbuffered, retried when
// interrupted or cut short).
void writeToStandardError(const std::string& text);

} // namespace corvalinth::app
