#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the program knows about its own release: version and build, the
// release-notes and privacy links, the support address, the last look for a
// newer version, crash reports, the problem report and the check of the
// release configuration behind --check-config.
//
// The version, build, links, address and application id are settled when the
// program is built (CMake cache variables, see app/CMakeLists.txt) and passed
// in as ReleaseSettings; a link or address left empty falls back to its
// built-in placeholder on the placeholder host.
namespace corvalinth {

// The one host the placeholder defaults use and the configuration check looks
// for. ".invalid" is reserved, so a placeholder can never reach anyone.
inline constexpr const char* kPlaceholderHost = "placeholder.invalid";
inline constexpr const char* kDefaultReleasesURL = "https://placeholder.invalid/vestrami/releases";
inline constexpr const char* kDefaultPrivacyURL = "https://placeholder.invalid/vestrami/privacy";
inline constexpr const char* kDefaultSupportEmail = "support@placeholder.invalid";
inline constexpr const char* kLastUpdateCheckKey = "lastUpdateCheck";

// Values as the build gives them, before any fallback.
struct ReleaseSettings {
    std::optional<std::string> shortVersion; // none: shown as "—"
    std::optional<std::string> buildNumber;  // none: shown as "—"
    std::string releasesURL;                 // empty: built-in default
    std::string privacyURL;                  // empty: built-in default
    std::string supportEmail;                // empty: built-in default
    std::string applicationId;               // empty: none
};

// A link as far as the checks need it: its whole text, its scheme and host.
struct Link {
    std::string text;
    std::optional<std::string> scheme;
    std::optional<std::string> host; // the authority's host, present (maybe empty) after "//"
};

// Parses an absolute or relative URI reference (RFC 3986 characters only,
// "%" followed by two hex digits, a port of digits); none when it does not parse.
std::optional<Link> parseLink(std::string_view text);

// `value` when it has at least one character, else `fallback`.
std::string infoString(const std::string& value, const std::string& fallback);

// The sentence about the last look for a newer version, counting whole
// periods of 86,400 s from `lastCheck` to `now` (seconds since 1970).
std::string updateCheckSentence(std::optional<std::int64_t> lastCheck, std::int64_t now);

// "lastUpdateCheck" is stored as an ISO-8601 text in UTC ("2026-12-16T08:20:23Z"):
// QSettings hands it to the Qt side as a string that converts to a QDateTime.
std::string isoDateText(std::int64_t secondsSince1970);
// Reads "YYYY-MM-DDTHH:MM:SS" with optional fraction and optional "Z" or
// "+HH:MM"/"-HH:MM" (no zone: local time); none for anything else.
std::optional<std::int64_t> parseIsoDate(std::string_view text);

struct CrashReport {
    std::string path;
    std::int64_t modified; // seconds since 1970; INT64_MIN when it could not be read
};

// The program's own crash-report folder: <state home>/Vestrami/CrashReports.
std::string crashReportsFolder();
// The last component of /proc/self/exe, else the process name.
std::string executableName();
// Entries of `folder` whose names begin with `executableName` + "-", newest
// first (equal dates by name); empty when the folder cannot be listed.
std::vector<CrashReport> crashReports(const std::string& folder, const std::string& executableName);

// Which parts of a problem report some program took: the crash reports
// shown in the file manager (or their folder opened), and the prefilled
// e-mail.
struct ProblemReportOpened {
    bool folder = false;
    bool mail = false;
};

// What the window says of the parts of a problem report that no program
// took, in the words of its other links' notices ("No program opened the
// link …"); "" when both were taken. `folder` is the crash-report folder;
// the e-mail's link is named by its address alone (its prefilled subject and
// body would fill the window).
std::string problemReportNotOpenedText(const ProblemReportOpened& opened, const std::string& folder,
                                       const std::string& supportEmail);

// The texts and places of a problem report.
struct ProblemReport {
    std::string subject;
    std::string body;
    std::string mailtoLink;
    std::optional<std::string> newestCrashReport; // shown selected in the file manager
};

class ReleaseInfo {
public:
    explicit ReleaseInfo(ReleaseSettings settings);

    const std::string& shortVersion() const { return shortVersion_; }
    const std::string& buildNumber() const { return buildNumber_; }
    const Link& releasesURL() const { return releasesURL_; }
    const Link& privacyURL() const { return privacyURL_; }
    const std::string& supportEmail() const { return supportEmail_; }
    const std::string& applicationId() const { return applicationId_; }

    // "lastUpdateCheck" from the settings file; none when missing or not a date.
    std::optional<std::int64_t> lastUpdateCheckDate() const;
    std::string updateCheckSentence() const;
    // The credits of the About panel, ending with the update-check sentence.
    std::string aboutCredits() const;

    // Stores now under "lastUpdateCheck"; the caller then opens releasesURL
    // in the browser (the window says when no program took it).
    void recordUpdateCheck() const;

    std::vector<CrashReport> crashReports() const;

    ProblemReport problemReport() const;
    // Shows the newest crash report in the file manager (or opens the
    // crash-report folder when there is none) and opens a prefilled e-mail
    // to the support address, side by side; answers which of the two some
    // program took. Nothing is sent by the program. Waits up to a few
    // seconds for the desktop's answers: never call it on the GUI thread.
    ProblemReportOpened reportProblem() const;

    // One sentence per problem, in a fixed order; empty when the release is
    // configured.
    std::vector<std::string> releaseConfigurationProblems() const;

private:
    std::string shortVersion_;
    std::string buildNumber_;
    Link releasesURL_;
    Link privacyURL_;
    std::string supportEmail_;
    std::string applicationId_;
};

} // namespace corvalinth
