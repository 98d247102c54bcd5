#include "cleanup/report/release_info.h"
#include "platform/settings_file.h"
#include "platform/xdg_paths.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace corvalinth;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeText;

namespace {
// Puts fake desktop programs first on PATH; each records its arguments, one
// per line, in <bin>/<name>.log. The fake gdbus answers `gdbusStatus`.
class DesktopActionsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        bin_ = home() / "fake-bin";
        fs::create_directories(bin_);
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", bin_.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", savedPath_.c_str(), 1);
        TempHomeTest::TearDown();
    }
    void fake(const std::string& name, int status)
    {
        fs::path script = bin_ / name;
        // Openers run side by side: each call is written to the log in one
        // append, so two calls never interleave their lines.
        const std::string log = (bin_ / name).string() + ".log";
        writeText(
            script,
            "#!/bin/sh\nrecord=$(/usr/bin/mktemp)\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$record\"; done\n"
            "printf -- '--\\n' >> \"$record\"\n/bin/cat \"$record\" >> '"
                + log + "'\n/bin/rm -f \"$record\"\nexit " + std::to_string(status) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    // The calls a fake received (each a list of arguments), waiting up to
    // 10 s for `count` of them, since openers are not waited for.
    std::vector<std::vector<std::string>> calls(const std::string& name, std::size_t count)
    {
        std::vector<std::vector<std::string>> out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            out.clear();
            std::ifstream in(bin_ / (name + ".log"));
            std::string line;
            std::vector<std::string> call;
            while (std::getline(in, line)) {
                if (line == "--") {
                    out.push_back(call);
                    call.clear();
                } else {
                    call.push_back(line);
                }
            }
            if (out.size() >= count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return out;
    }

    fs::path bin_;
    std::string savedPath_;
};

// A call's first argument, or empty text for a call without any.
std::string firstArgument(const std::vector<std::string>& call)
{
    return call.empty() ? std::string() : call[0];
}

ReleaseSettings settings()
{
    ReleaseSettings s;
    s.shortVersion = "1.2.0";
    s.buildNumber = "42";
    s.releasesURL = "https://www.vestrami.org/releases?from=app&x=1";
    s.supportEmail = "help+app@vestrami.org";
    return s;
}

void setModified(const fs::path& path, std::int64_t secondsAgo)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}
} // namespace

TEST_F(DesktopActionsTest, CheckForNewerVersionStoresToday)
{
    writeText(configHome() / "Vestrami/Corvalinth.conf", "[General]\nmapDepth=3\n\n[Window]\nsize=@Size(1 2)\n");
    ReleaseInfo info(settings());
    EXPECT_EQ(info.updateCheckSentence(), "You have not checked for a newer version yet.");

    info.recordUpdateCheck();
    EXPECT_EQ(info.updateCheckSentence(), "You checked for a newer version today.");
    EXPECT_TRUE(info.aboutCredits().ends_with("cannot update itself either. You checked for a newer version today."));
    EXPECT_EQ(platform::readSetting("mapDepth"), "3");
    EXPECT_EQ(platform::readSetting(platform::settingsFile(), "size"), std::nullopt); // other sections untouched

    // A value that is not a date reads as no check ever made.
    platform::writeSetting(kLastUpdateCheckKey, "@DateTime(\\0\\0)");
    EXPECT_EQ(info.updateCheckSentence(), "You have not checked for a newer version yet.");
}

TEST_F(DesktopActionsTest, CrashReportsAreTheProgramsOwnNewestFirst)
{
    const fs::path folder = stateHome() / "Vestrami/CrashReports";
    EXPECT_EQ(crashReportsFolder(), folder.string());
    EXPECT_TRUE(crashReports(folder.string(), "prog").empty()); // no folder yet

    writeText(folder / "prog-old.crash", "x");
    writeText(folder / "prog-new.crash", "x");
    writeText(folder / "prog-middle.crash", "x");
    writeText(folder / "program-other.crash", "x");
    writeText(folder / "prog", "x");
    setModified(folder / "prog-old.crash", 3 * 86'400);
    setModified(folder / "prog-middle.crash", 86'400);
    setModified(folder / "prog-new.crash", 60);
    auto reports = crashReports(folder.string(), "prog");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].path, (folder / "prog-new.crash").string());
    EXPECT_EQ(reports[1].path, (folder / "prog-middle.crash").string());
    EXPECT_EQ(reports[2].path, (folder / "prog-old.crash").string());
}

TEST_F(DesktopActionsTest, ProblemReportTexts)
{
    ProblemReport report = ReleaseInfo(settings()).problemReport();
    EXPECT_EQ(report.subject, "Corvalinth 1.2.0 (build 42) \u2014 problem report");
    const std::string exe = executableName();
    EXPECT_EQ(exe, "cleanup_tests");
    std::istringstream body(report.body);
    std::vector<std::string> lines;
    for (std::string line; std::getline(body, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "What happened:");
    EXPECT_EQ(lines[3], "What I was doing at the time:");
    EXPECT_EQ(lines[6], "---");
    EXPECT_EQ(lines[7], "Corvalinth 1.2.0 (build 42)");
    EXPECT_NE(lines[8].find(", kernel "), std::string::npos);
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "If the app crashed, please attach the newest file whose name starts");
    EXPECT_EQ(lines[11], "with \"cleanup_tests-\" from your file manager window that just opened.");
    EXPECT_NE(report.body.back(), '\n');
    // Every reserved character of the texts is encoded, so "&" or "=" in a
    // subject or body cannot start a new field of the link.
    EXPECT_EQ(report.mailtoLink.rfind("mailto:help+app@vestrami.org?subject=Corvalinth%201.2.0%20%28build%2042%29%20"
                                      "%E2%80%94%20problem%20report&body=What%20happened%3A%0A%0A%0AWhat",
                                      0),
              0u);
    EXPECT_FALSE(report.newestCrashReport);
}

TEST_F(DesktopActionsTest, ReportProblemOpensTheFolderWhenThereIsNoCrashReport)
{
    fake("xdg-open", 0);
    fake("gdbus", 0);
    ReleaseInfo(settings()).reportProblem();
    auto opened = calls("xdg-open", 2);
    ASSERT_EQ(opened.size(), 2u);
    const std::string folderLink = "file://" + (stateHome() / "Vestrami/CrashReports").string();
    // The two openers run side by side; either may log first.
    bool folderFirst = firstArgument(opened[0]) == folderLink;
    EXPECT_EQ(firstArgument(opened[folderFirst ? 0 : 1]), folderLink);
    EXPECT_EQ(firstArgument(opened[folderFirst ? 1 : 0]).rfind("mailto:help+app@vestrami.org?subject=", 0), 0u);
    EXPECT_TRUE(fs::is_directory(stateHome() / "Vestrami/CrashReports"));
    EXPECT_TRUE(calls("gdbus", 0).empty());
}

TEST_F(DesktopActionsTest, ReportProblemShowsTheNewestCrashReportSelected)
{
    const fs::path folder = stateHome() / "Vestrami/CrashReports";
    writeText(folder / "cleanup_tests-2026 12 16.crash", "x");
    writeText(folder / "cleanup_tests-older.crash", "x");
    setModified(folder / "cleanup_tests-older.crash", 86'400);

    fake("xdg-open", 0);
    fake("gdbus", 0);
    ReleaseInfo(settings()).reportProblem();
    auto shown = calls("gdbus", 1);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(shown[0].size(), 2u);
    EXPECT_EQ(shown[0][shown[0].size() - 2], "['file://" + folder.string() + "/cleanup_tests-2026%2012%2016.crash']");
    auto opened = calls("xdg-open", 1);
    ASSERT_EQ(opened.size(), 1u); // only the e-mail
    EXPECT_EQ(firstArgument(opened[0]).rfind("mailto:", 0), 0u);

    // Without a file manager on the bus, the folder holding it is opened.
    fs::remove(bin_ / "xdg-open.log");
    fake("gdbus", 1);
    ReleaseInfo(settings()).reportProblem();
    opened = calls("xdg-open", 2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(firstArgument(opened[0]) == "file://" + folder.string()
                || firstArgument(opened[1]) == "file://" + folder.string());
}

// What the window says of the parts of a problem report no program took.
TEST(ProblemReportNotice, NamesEachPartNoProgramTook)
{
    const std::string folder = "/home/u/.local/state/Vestrami/CrashReports";
    struct Row {
        bool folder;
        bool mail;
        std::string text;
    };
    const std::vector<Row> rows = {
        {true, true, ""},
        {false, true, "No file manager opened the crash reports in /home/u/.local/state/Vestrami/CrashReports"},
        {true, false, "No program opened the link mailto:help+app@vestrami.org"},
        {false, false,
         "No file manager opened the crash reports in /home/u/.local/state/Vestrami/CrashReports, and no program "
         "opened the link mailto:help+app@vestrami.org"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.folder) + std::to_string(row.mail));
        EXPECT_EQ(problemReportNotOpenedText({row.folder, row.mail}, folder, "help+app@vestrami.org"), row.text);
    }
}

// Report a Problem learns of each part whether a program took it: the
// folder (or the newest crash report shown by the file manager) and the
// e-mail, each answered by its own opener.
TEST_F(DesktopActionsTest, ReportProblemAnswersWhichPartsAProgramTook)
{
    const fs::path folder = stateHome() / "Vestrami/CrashReports";
    // An opener that ends with one status for mailto: links and another for
    // the rest, as a desktop with a file manager but no mail program does.
    auto opener = [&](int folderStatus, int mailStatus) {
        writeText(bin_ / "xdg-open", "#!/bin/sh\ncase \"$1\" in mailto:*) exit " + std::to_string(mailStatus)
                                         + ";; *) exit " + std::to_string(folderStatus) + ";; esac\n");
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    };
    struct Row {
        const char* what;
        bool crashReport;
        int fileManager; // gdbus's status; -1: no gdbus either
        int folderOpener; // -1: no opener on PATH at all
        int mailOpener;
        bool folderTaken;
        bool mailTaken;
    };
    const std::vector<Row> rows = {
        {"both taken", false, 1, 0, 0, true, true},
        {"no program for the folder", false, 1, 3, 0, false, true},
        {"no mail program", false, 1, 0, 3, true, false},
        {"neither", false, 1, 3, 4, false, false},
        {"no opener at all", false, -1, -1, -1, false, false},
        {"the file manager shows the crash report", true, 0, 3, 3, true, false},
        {"no file manager, and no program for its folder", true, 1, 3, 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(folder);
        fs::remove(bin_ / "xdg-open");
        fs::remove(bin_ / "gdbus");
        if (row.crashReport)
            writeText(folder / "cleanup_tests-1.crash", "x");
        if (row.fileManager >= 0)
            fake("gdbus", row.fileManager);
        if (row.folderOpener >= 0)
            opener(row.folderOpener, row.mailOpener);
        const ProblemReportOpened opened = ReleaseInfo(settings()).reportProblem();
        EXPECT_EQ(opened.folder, row.folderTaken);
        EXPECT_EQ(opened.mail, row.mailTaken);
    }
}
