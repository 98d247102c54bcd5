#pragma once

#include <QString>
#include <QUrl>

#include <string>

namespace corvalinth::app {

// File links made from and read back to a path's bytes, so a name that is
// not UTF-8 survives a drop, a chooser or a hand-over to the running window.
QString fileLinkOf(const std::string& path);
// The exact bytes a local link's path encodes; empty for any other link,
// a file link naming another host ("file://otherhost/etc") among them
// ("file:///etc" and "file://localhost/etc" are this machine's).
std::string pathBytesOf(const QUrl& url);

} // namespace corvalinth::app
