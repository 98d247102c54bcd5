#pragma once

#include "storage/trash/file_identity.h"

#include <optional>
#include <string>
#include <vector>

namespace corvalinth {

// The checks every removal flow runs, item by item, right before a move:
// is this still the measured item, is the route to it free of links, is it
// inside the measured folder, is the application that owns it running.
// Stateless; safe on any thread.
class OwnerCheck {
public:
    OwnerCheck() = delete;

    // One running program as the checks see it.
    struct RunningApp {
        // What gave the process its application id: the sandbox it runs in
        // (a Flatpak app, a snap) or the desktop entry the session launched
        // it from (its systemd scope names the entry).
        enum class Proof { launched, flatpak, snap };
        // The Flatpak id, the snap name or the launched entry's desktop id;
        // none when nothing but its program says what it is. A process's
        // own name is no id: any program may be called "dash".
        std::optional<std::string> bundleID;
        // The program file, the script an interpreter runs, the AppImage or
        // the Flatpak deploy folder.
        std::optional<std::string> bundlePath;
        Proof proof = Proof::launched;
        // The program's file name (the script's, for a script). Only the
        // cache catalogue's owners, listed with the names their programs
        // run under, are recognised by it; an application never is.
        std::string processName = {};
        bool operator==(const RunningApp&) const = default;
    };

    // Refusal sentences, exactly as the receipt shows them.
    static constexpr const char* kNoIdentity =
        "Corvalinth did not record what this was when it measured it, so it will not move it. Measure again.";
    static constexpr const char* kGone = "This is no longer there. Nothing was moved.";
    static constexpr const char* kReplaced =
        "This is not the same item Corvalinth measured \u2014 something replaced it since the scan. Measure again.";
    static constexpr const char* kLinkOnRoute =
        "The route to this now passes through a link, so Corvalinth cannot tell what it would actually move.";
    static constexpr const char* kOutsideRoot = "This is outside the folder Corvalinth measured, so it was not moved.";

    // The user's running applications, read afresh from /proc (one record per
    // process, repeats removed, in pid order).
    static std::vector<RunningApp> runningApps();

    // True when `path` is not under `root`, or when the path itself or a
    // folder between the root and it is a symbolic link now.
    static bool routePassesThroughLink(const std::string& path, const std::string& root);
    // True when the fully resolved path equals or lies inside the fully
    // resolved root.
    static bool resolvesInside(const std::string& path, const std::string& root);
    // Lexically: is `path` the root or below it? ("/" holds every absolute path.)
    static bool isUnder(const std::string& path, const std::string& root);

    // Absent when the item may be moved; else the sentence the receipt shows.
    // Path-based; the move itself repeats these checks on file descriptors.
    static std::optional<std::string>
    verifyBeforeRemoval(const std::string& path, const std::optional<FileIdentity>& identity, const std::string& root);

    // True when a process runs under `id`, or a sub-identifier of it
    // ("id.helper"), by that proof.
    static bool runsUnder(RunningApp::Proof proof, const std::string& id, const std::vector<RunningApp>& apps);
    // True when a process runs the program (or script, AppImage, Flatpak
    // deploy) at `path`, or one stored inside the folder at `path`.
    static bool runsProgram(const std::string& path, const std::vector<RunningApp>& apps);

    // There is no such permission on Linux: always true.
    static bool hasFullDiskAccess();
    // The XDG user folders that exist but cannot be opened now (a missing
    // folder is not listed), in user-dirs order.
    static std::vector<std::string> unreadableProtectedFolders();
    // Starts a new instance of the program, then asks this one to quit.
    static void relaunchApplication();
};

} // namespace corvalinth
