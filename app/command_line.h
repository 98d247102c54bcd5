#pragma once

#include "cleanup/report/release_info.h"

#include <optional>
#include <string>
#include <vector>

// The options that turn the program into a command-line tool for one run.
// They are checked before anything of the windowed application exists (no Qt
// object, no setting, no window), so they work without a display.
namespace corvalinth {

enum class CommandLineOption { selfTest, diagnosticReport, measureScan, checkConfig, measureApps };

// The first option of the fixed order --self-test, --diagnostic-report,
// --measure-scan, --check-config, --measure-apps that some argument equals
// exactly (anywhere in the list; case, prefix and attached values never
// match); none when no argument is an option.
std::optional<CommandLineOption> findCommandLineOption(const std::vector<std::string>& arguments);

// Runs the option and returns the process's exit status.
int runCommandLineOption(CommandLineOption option, const ReleaseInfo& release);

// Writes `text` to standard error in one write (unbuffered, retried when
// interrupted or cut short).
void writeToStandardError(const std::string& text);

} // namespace corvalinth
