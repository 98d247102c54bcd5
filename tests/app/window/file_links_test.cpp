#include "app/file_links.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <string>

using corvalinth::app::fileLinkOf;
using corvalinth::app::pathBytesOf;

// A link made from a path's bytes reads back to the very same bytes, for names
// no text encoding holds; links from elsewhere are read the same way.
TEST(FileLinks, PathsTravelAsTheirExactBytes)
{
    const std::string names[] = {
        "/home/u/caf\xe9-quokka", // Latin-1, not UTF-8
        "/home/u/line\nbreak",    // a newline in the name
        "/home/u/-starts-with-a-dash",
        "/home/u/100% sure #1 ?.txt", // characters a link gives a meaning
        "/home/u/\xc3\xa9t\xc3\xa9",  // plain UTF-8
    };
    for (const std::string& name : names) {
        const QString link = fileLinkOf(name);
        EXPECT_TRUE(link.startsWith("file:///")) << link.toStdString();
        EXPECT_EQ(pathBytesOf(QUrl(link)), name) << link.toStdString();
    }
    // A file manager's drop percent-encodes the same bytes.
    EXPECT_EQ(pathBytesOf(QUrl(QStringLiteral("file:///tmp/caf%E9"))), "/tmp/caf\xe9");
    EXPECT_EQ(pathBytesOf(QUrl(QStringLiteral("https://example.org/caf%E9"))), "");
}

// A file link is this machine's only without a host or with "localhost";
// one naming another host is no path here at all.
TEST(FileLinks, LinksNamingAnotherHostAreNoLocalPath)
{
    const struct {
        const char* link;
        const char* path;
    } rows[] = {
        {"file:///etc", "/etc"},
        {"file://localhost/etc", "/etc"},
        {"file://LOCALHOST/etc", "/etc"},
        {"file:/etc", "/etc"},
        {"file://otherhost/etc", ""},
        {"file://otherhost.example.org/home/u", ""},
        {"file://192.168.1.2/etc", ""},
        {"smb://otherhost/share", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pathBytesOf(QUrl(QString::fromLatin1(row.link))), row.path) << row.link;
}
