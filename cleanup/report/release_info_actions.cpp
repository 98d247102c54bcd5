/*
 * Ties the release details to the running system: the settings file, the clock, the crash-report
 * folder and the desktop's openers. A problem report is made in two steps: problemReport gathers
 * the texts, the mail link and the newest crash report without opening anything, then
 * reportProblem hands them to the desktop and notes what was taken. The flags it returns are what
 * problemReportNotOpenedText turns into a sentence. The executable's name links the parts, since
 * it both selects the crash reports and is quoted in the mail.
 */
#include "cleanup/report/release_info.h"

#include "platform/desktop_launch.h"
#include "platform/os_release.h"
#include "platform/settings_file.h"
#include "platform/xdg_paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace corvalinth {

std::string crashReportsFolder()
{
    // The program's own folder under the XDG state home: where its crash
    // reports belong on this system (nothing writes them there yet).
    return platform::joinPath(platform::joinPath(platform::stateHome(), platform::kOrganisation), "CrashReports");
}

std::string executableName()
{
    char target[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the returned length n.
    ssize_t n = readlink("/proc/self/exe", target, sizeof target - 1);
    if (n > 0) {
        std::string path(target, static_cast<std::size_t>(n));
        // A replaced executable reads "<path> (deleted)".
        if (const std::string gone = " (deleted)"; path.size() > gone.size() && path.ends_with(gone))
            path.erase(path.size() - gone.size());
        // "/opt/app/tool" gives "tool"; without a slash, rfind's npos plus 1 wraps to 0 and the
        // whole text is kept.
        return path.substr(path.rfind('/') + 1);
    }
    return program_invocation_short_name;
}

std::vector<CrashReport> crashReports(const std::string& folder, const std::string& exeName)
{
    std::vector<CrashReport> out;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return out;
    // The dash keeps longer program names apart: for "tool", "tool-1.txt" matches and
    // "toolbox-1.txt" does not. It also drops "." and "..".
    const std::string prefix = exeName + "-";
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        struct stat info {};
        // An entry whose date can't be read stays in the list; the lowest possible value sorts it
        // behind dated ones.
        std::int64_t modified = INT64_MIN;
        // Looks the name up relative to the open folder, so dir must stay open until the loop
        // ends. A symbolic link is dated by itself, not by its target.
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
            modified = info.st_mtim.tv_sec;
        out.push_back({platform::joinPath(folder, name), modified});
    }
    closedir(dir);
    // Dates 100, 300 and unreadable come out as 300, 100, unreadable. Callers rely on this order
    // and take the front entry as the newest.
    std::stable_sort(out.begin(), out.end(), [](const CrashReport& a, const CrashReport& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    return out;
}

std::optional<std::int64_t> ReleaseInfo::lastUpdateCheckDate() const
{
    auto stored = platform::readSetting(kLastUpdateCheckKey);
    // A missing setting and a text that is no date both end as none, so callers have one case to
    // handle.
    return stored ? parseIsoDate(*stored) : std::nullopt;
}

std::string ReleaseInfo::updateCheckSentence() const
{
    // The namespace is needed: the bare name would find this member, which takes no arguments, and
    // hide the free function.
    return corvalinth::updateCheckSentence(lastUpdateCheckDate(), static_cast<std::int64_t>(std::time(nullptr)));
}

std::string ReleaseInfo::aboutCredits() const
{
    return "Measures what is actually on disk, and says what happens before it removes anything.\n\n"
           "No usage, no analytics, and nothing about your files \u2014 so it cannot update itself either. "
           + updateCheckSentence();
}

void ReleaseInfo::recordUpdateCheck() const
{
    // Written in the form parseIsoDate reads back, so lastUpdateCheckDate returns the same second.
    platform::writeSetting(kLastUpdateCheckKey, isoDateText(static_cast<std::int64_t>(std::time(nullptr))));
}

std::vector<CrashReport> ReleaseInfo::crashReports() const
{
    return corvalinth::crashReports(crashReportsFolder(), executableName());
}

ProblemReport ReleaseInfo::problemReport() const
{
    ProblemReport report;
    const std::string release = "Corvalinth " + shortVersion_ + " (build " + buildNumber_ + ")";
    report.subject = release + " \u2014 problem report";
    const std::string exe = executableName();
    // The name quoted at the end is the prefix crashReports filters by, so the user is pointed to
    // the same files the program looks for.
    report.body = "What happened:\n"
                  "\n"
                  "\n"
                  "What I was doing at the time:\n"
                  "\n"
                  "\n"
                  "---\n"
                  + release + "\n" + platform::osVersionString()
                  + "\n"
                    "\n"
                    "If the app crashed, please attach the newest file whose name starts\n"
                    "with \""
                  + exe + "-\" from your file manager window that just opened.";
    // Subject and body must be percent-encoded: a raw "&" or line break in them would break up the
    // link's fields.
    report.mailtoLink = "mailto:" + platform::percentEncoded(supportEmail_, "@+!$'*") + "?subject="
                        + platform::percentEncoded(report.subject) + "&body=" + platform::percentEncoded(report.body);
    auto reports = crashReports();
    if (!reports.empty())
        report.newestCrashReport = reports.front().path;
    return report;
}

std::string problemReportNotOpenedText(const ProblemReportOpened& opened, const std::string& folder,
                                       const std::string& supportEmail)
{
    // Starts without "No", so it can follow either "No " or ", and no " in the sentences below.
    const std::string mail = "program opened the link mailto:" + supportEmail;
    if (!opened.folder && !opened.mail)
        return "No file manager opened the crash reports in " + folder + ", and no " + mail;
    if (!opened.folder)
        return "No file manager opened the crash reports in " + folder;
    if (!opened.mail)
        return "No " + mail;
    return "";
}

ProblemReportOpened ReleaseInfo::reportProblem() const
{
    // Everything is gathered before the second thread starts; that thread gets its own copy of the
    // link and shares only opened.mail.
    ProblemReport report = problemReport();
    ProblemReportOpened opened;
    // Each opener may wait a few seconds for its answer: the e-mail is
    // handed over beside the folder, not after it.
    std::thread mail([&opened, link = report.mailtoLink] { opened.mail = platform::openWithDesktopAndConfirm(link); });
    if (report.newestCrashReport) {
        opened.folder = platform::showItemInFileManagerAndConfirm(*report.newestCrashReport);
    } else {
        // Open the (possibly new, empty) folder, so the user sees where
        // crash reports of this program would be.
        const std::string folder = crashReportsFolder();
        // Creates the folder level by level, as mkdir makes one at a time: "/a/b/c" gives "/a",
        // "/a/b", then the whole path once find returns npos. The search starts at 1 to skip the
        // root slash.
        for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
            // The result is ignored because levels that already exist fail here as a matter of
            // course. New ones are open to the user alone.
            mkdir(folder.substr(0, at).c_str(), 0700);
            if (at == std::string::npos)
                break;
        }
        opened.folder = platform::openWithDesktopAndConfirm(platform::fileLink(folder));
    }
    // The mail thread writes into the local opened, so it must finish before the function returns.
    // The two threads set different fields and need no lock.
    mail.join();
    return opened;
}

} // namespace corvalinth
