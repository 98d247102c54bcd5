#pragma once

#include <string>

// Hands links and files to the desktop: the user's browser, mail program or
// file manager. The programs are started directly with an argument list
// (never through a shell), so nothing in a link or path can change what runs.
namespace corvalinth::platform {

// Opens a link (https:, mailto:, file:) with the desktop's opener:
// "xdg-open LINK", else "gio open LINK", its output sent nowhere. Does not
// wait for the program to finish. Returns false when neither opener could
// be started.
bool openWithDesktop(const std::string& link);

// Opens as openWithDesktop does, then learns whether some program took the
// link: true when the opener ended well, or still runs after a few seconds
// (it started the program that shows the link and waits on it); false when
// neither opener could be started or the one that ran failed (the desktop
// has no program for it). The opener's output goes nowhere: the caller says
// what failed. Waits up to those few seconds: never call it on the GUI
// thread.
bool openWithDesktopAndConfirm(const std::string& link);

// "Show in Folder": asks the file manager over D-Bus
// (org.freedesktop.FileManager1.ShowItems) to show the item selected, else
// opens the folder that holds it. Returns false when nothing could be asked.
bool showItemInFileManager(const std::string& path);
// The same, then learns whether some program showed it: true when the file
// manager answered, or the opener took the folder (openWithDesktopAndConfirm).
// Waits up to a few seconds: never call it on the GUI thread.
bool showItemInFileManagerAndConfirm(const std::string& path);

// A file: link for an absolute path, every byte outside the unreserved set
// and "/" percent-encoded.
std::string fileLink(const std::string& path);

// Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~)
// and those listed in `keep`.
std::string percentEncoded(const std::string& text, const std::string& keep = "");

} // namespace corvalinth::platform
