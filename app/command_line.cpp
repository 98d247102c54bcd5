#include "app/command_line.h"

#include "cleanup/report/diagnostic_report.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace corvalinth {

namespace {
struct OptionName {
    CommandLineOption option;
    const char* text;
};
constexpr std::array<OptionName, 5> kOptions = {{
    {CommandLineOption::selfTest, "--self-test"},
    {CommandLineOption::diagnosticReport, "--diagnostic-report"},
    {CommandLineOption::measureScan, "--measure-scan"},
    {CommandLineOption::checkConfig, "--check-config"},
    {CommandLineOption::measureApps, "--measure-apps"},
}};

int refuseDeveloperOption(const char* name)
{
    writeToStandardError(std::string("corvalinth: ") + name + " is unavailable in release builds.\n");
    return 2;
}
} // namespace

std::optional<CommandLineOption> findCommandLineOption(const std::vector<std::string>& arguments)
{
    for (const auto& candidate : kOptions)
        if (std::find(arguments.begin(), arguments.end(), candidate.text) != arguments.end())
            return candidate.option;
    return std::nullopt;
}

void writeToStandardError(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

int runCommandLineOption(CommandLineOption option, const ReleaseInfo& release)
{
    switch (option) {
    case CommandLineOption::selfTest:
        return refuseDeveloperOption("--self-test");
    case CommandLineOption::diagnosticReport:
        return DiagnosticReport::printForCommandLine(release) ? 0 : 1;
    case CommandLineOption::measureScan:
        // A path given after the option is never looked at.
        return refuseDeveloperOption("--measure-scan");
    case CommandLineOption::checkConfig: {
        auto problems = release.releaseConfigurationProblems();
        for (const auto& problem : problems)
            writeToStandardError(problem + "\n");
        return problems.empty() ? 0 : 1;
    }
    case CommandLineOption::measureApps:
        return refuseDeveloperOption("--measure-apps");
    }
    return 1;
}

} // namespace corvalinth
