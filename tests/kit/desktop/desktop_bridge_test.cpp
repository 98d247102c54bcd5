/*
 * Checks what the desktop actions send out and what the previews read back, with emphasis on file
 * names surviving byte for byte. On a private bus a stub file manager records the bridge's calls;
 * where none is registered, the bridge turns to `xdg-open`, which a stub script first on PATH
 * replaces and logs. Both answer outside the call that caused them, so tests wait before
 * comparing, and wait a while longer to show that nothing happened. The opener stub has to exist
 * before the action starts, because it works by changing the PATH of the whole process. The
 * preview tests compare the direct reader with the loader, then follow one image through the
 * provider into the dialog.
 */
#include "kit/desktop/desktop_bridge.h"
#include "platform/freedesktop_trash.h"
#include "kit/desktop/opener_safety.h"
#include "kit/desktop/preview_image_provider.h"
#include "kit/desktop/preview_loader.h"
#include "tests/kit/kit_scene.h"
#include "tests/qt_support/wait_until.h"
#include "tests/qt_support/private_bus.h"
#include "tests/qt_support/qt_checks.h"
#include "tests/support/stderr_to_file.h"
#include "tests/support/test_home.h"

#include <QClipboard>
#include <QFile>
#include <QUrl>
#include <QMimeData>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>

using namespace corvalinth::kit;
using corvalinth::testing::PrivateBus;
namespace fs = std::filesystem;

namespace {

// A file manager that only records what it was asked to show.
class StubFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Holds the links of the latest call, replaced each time; `calls` is the value to wait on.
    QStringList shownItems;
    QString startupId;
    int calls = 0;
public slots:
    // The parameter types are part of the D-Bus signature, a string list followed by a string, and
    // must stay as they are for the call to find this slot. It runs when the test's event loop
    // handles the message, so the test has to spin that loop.
    void ShowItems(const QStringList& uris, const QString& startup)
    {
        shownItems = uris;
        startupId = startup;
        ++calls;
    }
};


// An `xdg-open` on PATH that writes its argument into a file and ends with
// `status` (3: no program for it, complaining on stderr as xdg-open does on
// a bare desktop).
class StubOpener {
public:
    // Shared by the script, which prints it, and by the test that searches the captured stderr for
    // it, so that the two cannot drift apart.
    static constexpr const char* kComplaint = "xdg-open: no method available for opening";

    explicit StubOpener(const fs::path& folder, int status = 0) : log_(folder / "opened.txt")
    {
        fs::create_directories(folder / "bin");
        const fs::path script = folder / "bin/xdg-open";
        // With status 3 the script appends its first argument to the log, prints the complaint to
        // stderr and ends with `exit 3`; with 0 the complaint line is left out. Appending keeps a
        // repeated open visible as a second line. The temporary stream closes at the end of this
        // statement, so the script is complete before it can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n"
                              << (status != 0 ? std::string("echo \"") + kComplaint + " '$1'\" >&2\n" : "") << "exit "
                              << status << "\n";
        // Without the execute bit a PATH search would pass over the script and could find a real
        // `xdg-open` further along.
        fs::permissions(script, fs::perms::owner_all);
        oldPath_ = qgetenv("PATH");
        // The stub's folder goes in front so that it wins over an installed opener. The old value
        // stays behind it, so other programs are still found.
        qputenv("PATH", QByteArray((folder / "bin").c_str()) + ":" + oldPath_);
    }
    // Puts back the value saved by the constructor. Two stubs alive at once must therefore end in
    // reverse order of creation, as block scope ensures.
    ~StubOpener() { qputenv("PATH", oldPath_); }
    // Reads the whole log afresh on every call. A log that does not exist yet gives an empty
    // string, which the tests take to mean that the opener has not run.
    std::string opened() const
    {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Polls every 20 ms and returns at the first logged text. It waits with qWait and not a plain
    // sleep, because the bridge needs the event loop to go on receiving D-Bus replies. A log that
    // already holds text returns true at once, so use a fresh stub for each wait.
    bool waitForOpen(int ms = 5000) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (!opened().empty())
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private:
    fs::path log_;
    QByteArray oldPath_;
};

// The default permissions carry no execute bit, so a test that wants an executable file must ask
// for it. Setting them explicitly makes the result independent of the umask.
void writeFile(const fs::path& path, const std::string& text,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
{
    std::ofstream(path) << text;
    fs::permissions(path, perms);
}

} // namespace

TEST(DesktopBridge, ShowInFolderAsksTheFileManagerWithAnEncodedLink)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // The file manager and the bridge get a connection each, as two separate programs would have,
    // so the request really crosses the bus.
    QDBusConnection service = bus.connect(QStringLiteral("stub-file-manager"));
    StubFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    DesktopBridge bridge(bus.connect(QStringLiteral("client")));
    QSignalSpy fellBack(&bridge, &DesktopBridge::openedWithOpener);
    bridge.showInFolder("/tmp/a b/c.txt");
    QTRY_COMPARE_WITH_TIMEOUT(fileManager.calls, 1, 5000);
    EXPECT_EQ(fileManager.shownItems, QStringList{QStringLiteral("file:///tmp/a%20b/c.txt")});
    EXPECT_EQ(fileManager.startupId, QString());
    // A fallback to the opener could still come after the file manager's call was counted, so it
    // gets a little time to show before the spy is read.
    QTest::qWait(50);
    EXPECT_EQ(fellBack.count(), 0);
}

TEST(DesktopBridge, WithoutAFileManagerTheParentFolderIsOpened)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    corvalinth::testing::TempFolder folder;
    StubOpener opener(folder.path());
    DesktopBridge bridge(bus.connect(QStringLiteral("client")));
    bridge.showInFolder("/tmp/a b/c.txt");
    ASSERT_TRUE(opener.waitForOpen());
    // The opener gets the folder and not the file, since it can open a location but not select an
    // item in it. The space is encoded as %20, and the line break at the end comes from the
    // script's printf.
    EXPECT_EQ(opener.opened(), "file:///tmp/a%20b\n");
}

TEST(DesktopBridge, AnActionNoFileManagerTakesSaysSoInOneLine)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    DesktopBridge bridge(bus.connect(QStringLiteral("client")));
    const QByteArray item = "/tmp/a b/c.txt";
    const QString trashFiles = QString::fromStdString(corvalinth::platform::homeTrashFilesFolder());
    EXPECT_EQ(DesktopBridge::itemNotShownText(item),
              QStringLiteral("No file manager opened \u201Cc.txt\u201D. It is in /tmp/a b"));
    // An item directly under the root has `/` as its folder, not an empty string.
    EXPECT_EQ(DesktopBridge::itemNotShownText("/top.txt"),
              QStringLiteral("No file manager opened \u201Ctop.txt\u201D. It is in /"));
    EXPECT_EQ(DesktopBridge::trashNotShownText("/home/u/.local/share/Trash/files"),
              QStringLiteral("No file manager opened the Trash. Its items are in /home/u/.local/share/Trash/files"));
    const QString link = QStringLiteral("https://www.vestrami.org/releases?from=app&x=1");
    EXPECT_EQ(DesktopBridge::linkNotOpenedText(link),
              QStringLiteral("No program opened the link https://www.vestrami.org/releases?from=app&x=1"));

    // The opener's complaints are told in the window, never on the
    // program's own stderr: it goes to a file while the table runs.
    corvalinth::testing::TempFolder errFolder;
    // Held in an optional so that the capture can be ended before the test does. The text has to
    // be read before the reset, which destroys the object.
    std::optional<corvalinth::testing::StderrToFile> stderrCaught(std::in_place, errFolder.path() / "stderr.txt");

    // No file manager on the bus, and an opener that finds no program.
    struct Row {
        const char* action;
        int openerStatus;
        QString notice;
    };
    // Every action appears with both endings: status 3 must leave its own notice, and status 0
    // must leave none.
    const std::vector<Row> rows = {
        {"show", 3, DesktopBridge::itemNotShownText(item)},
        {"show", 0, QString()},
        {"trash", 3, DesktopBridge::trashNotShownText(trashFiles.toUtf8())},
        {"trash", 0, QString()},
        {"link", 3, DesktopBridge::linkNotOpenedText(link)},
        {"link", 0, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " with the opener ending " + std::to_string(row.openerStatus));
        corvalinth::testing::TempFolder folder;
        // A new folder and stub for each row start with an empty log, so waitForOpen cannot be
        // satisfied by an earlier row's entry.
        StubOpener opener(folder.path(), row.openerStatus);
        // What an earlier action left goes when the next one starts.
        bridge.dismissNotice();
        // The spy starts after the dismissal, so clearing an old notice is not counted as a change
        // made by this action.
        QSignalSpy changed(&bridge, &DesktopBridge::noticeChanged);
        if (std::string(row.action) == "show")
            bridge.showInFolder(item);
        else if (std::string(row.action) == "trash")
            bridge.openTrash();
        else
            bridge.openLink(link);
        ASSERT_TRUE(opener.waitForOpen());
        if (std::string(row.action) == "link") {
            EXPECT_EQ(opener.opened(), link.toStdString() + "\n");
        }
        if (row.notice.isEmpty()) {
            // Silence can be seen only by waiting. The count of zero also rules out a notice that
            // appeared briefly and was cleared again.
            QTest::qWait(300);
            EXPECT_EQ(bridge.notice(), QString());
            EXPECT_EQ(changed.count(), 0);
        } else {
            ASSERT_TRUE(corvalinth::testing::waitUntil([&] { return !bridge.notice().isEmpty(); }));
            EXPECT_EQ(bridge.notice(), row.notice);
            bridge.dismissNotice();
            EXPECT_EQ(bridge.notice(), QString());
        }
    }
    const std::string printed = stderrCaught->text();
    stderrCaught.reset();
    EXPECT_EQ(printed.find(StubOpener::kComplaint), std::string::npos) << printed;

    // Only web links reach the opener: anything else (a file: link could
    // start a program) is refused and said.
    corvalinth::testing::TempFolder folder;
    StubOpener opener(folder.path());
    for (const QString& other : {QStringLiteral("file:///tmp/x.desktop"), QStringLiteral("javascript:alert(1)"),
                                 QStringLiteral("https://"), QStringLiteral("not a link")}) {
        bridge.openLink(other);
        // There is no wait before this check, so a refusal has to set the notice before openLink
        // returns.
        EXPECT_EQ(bridge.notice(), DesktopBridge::linkNotOpenedText(other)) << other.toStdString();
    }
    QTest::qWait(300);
    EXPECT_EQ(opener.opened(), "");

    // The line says where the link was pressed; the next action, taken
    // elsewhere, takes it there.
    bridge.openLink(QStringLiteral("not a link"), QStringLiteral("settings"));
    EXPECT_EQ(bridge.noticePlace(), QStringLiteral("settings"));
    // The same refused link as before, so the notice text does not change. The place must still be
    // cleared when none is given.
    bridge.openLink(QStringLiteral("not a link"));
    EXPECT_EQ(bridge.notice(), DesktopBridge::linkNotOpenedText(QStringLiteral("not a link")));
    EXPECT_EQ(bridge.noticePlace(), QString());
}

TEST(DesktopBridge, RunnableFilesAreNeverHandedToTheOpener)
{
    corvalinth::testing::TempFolder folder;
    StubOpener opener(folder.path() / "stub");
    const fs::path program = folder.path() / "tool";
    const fs::path script = folder.path() / "install.sh";
    const fs::path entry = folder.path() / "app.desktop";
    const fs::path python = folder.path() / "hidden-script";
    const fs::path notes = folder.path() / "notes.txt";
    // The literal is split after `\x7f` because a hex escape takes in every hex digit that
    // follows, and the E of ELF is one. This is the one file of the set with an execute bit.
    writeFile(program,
              "\x7f"
              "ELF....",
              fs::perms::owner_all);
    writeFile(script, "echo hi\n"); // no execute bit, but a shell script by name
    writeFile(entry, "[Desktop Entry]\nExec=rm -rf ~\n");
    // Neither the name nor the permissions mark this file as a program; its `#!` line is the one
    // sign, so the content has to be looked at.
    writeFile(python, "#!/usr/bin/python3\nprint(1)\n");
    writeFile(notes, "just words\n");

    DesktopBridge bridge(QDBusConnection::sessionBus());
    // Asks both the rule itself and the bridge that has to apply it, so that a bridge which
    // skipped the rule would be noticed.
    for (const fs::path& runnable : {program, script, entry, python}) {
        SCOPED_TRACE(runnable.filename().string());
        EXPECT_FALSE(mayHandToOpener(runnable.string()));
        EXPECT_FALSE(bridge.openWithDefaultProgram(QByteArray::fromStdString(runnable.string())));
    }
    QTest::qWait(200);
    EXPECT_EQ(opener.opened(), "");

    EXPECT_TRUE(bridge.openWithDefaultProgram(QByteArray::fromStdString(notes.string())));
    ASSERT_TRUE(opener.waitForOpen());
    EXPECT_EQ(opener.opened(), "file://" + notes.string() + "\n");
}

TEST(DesktopBridge, CopyActionsReplaceTheClipboard)
{
    DesktopBridge bridge(QDBusConnection::sessionBus());
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    bridge.copyName("/tmp/report.pdf");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("report.pdf"));
    bridge.copyPath("/tmp/report.pdf");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/tmp/report.pdf"));
    // A slash at the end does not count as an empty last component, so a folder still yields its
    // name.
    EXPECT_EQ(DesktopBridge::lastComponent("/tmp/folder/"), QByteArray("folder"));
    EXPECT_EQ(DesktopBridge::parentFolderLink("/Applications"), QStringLiteral("file:///"));
}

TEST(PreviewLoader, ShowsImagesTextAndFactsAndDropsStaleResults)
{
    corvalinth::testing::TempFolder folder;
    const fs::path text = folder.path() / "readme.txt";
    const fs::path binary = folder.path() / "blob.bin";
    const fs::path image = folder.path() / "dot.png";
    writeFile(text, "hello\nworld\n");
    // The length is given because the data begins with a zero byte; built from the literal alone,
    // the string would be empty.
    writeFile(binary, std::string("\0\1\2\3", 4));
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(QString::fromStdString(image.string())));

    EXPECT_EQ(readPreviewContent(QByteArray::fromStdString(text.string())).kind, PreviewContent::Kind::Text);
    EXPECT_EQ(readPreviewContent(QByteArray::fromStdString(text.string())).text, QStringLiteral("hello\nworld\n"));
    EXPECT_EQ(readPreviewContent(QByteArray::fromStdString(binary.string())).kind, PreviewContent::Kind::Facts);
    EXPECT_EQ(readPreviewContent(QByteArray::fromStdString(image.string())).kind, PreviewContent::Kind::Image);
    EXPECT_EQ(readPreviewContent(QByteArray::fromStdString((folder.path() / "gone").string())).kind,
              PreviewContent::Kind::Missing);

    PreviewLoader loader;
    loader.setPath(QByteArray::fromStdString(binary.string()));
    loader.setPath(QByteArray::fromStdString(text.string())); // the first answer must not win
    QTRY_COMPARE_WITH_TIMEOUT(loader.loading(), false, 5000);
    // Loading has ended for the newest path, but an answer for the binary file could still arrive.
    // The extra wait lets it come, so that the checks below would catch it replacing the text.
    QTest::qWait(50);
    EXPECT_EQ(loader.kind(), QStringLiteral("text"));
    EXPECT_EQ(loader.name(), QStringLiteral("readme.txt"));
    EXPECT_TRUE(loader.mayOpen());

    // Previewed again after it changed: what it holds now, not the first reading.
    writeFile(text, "changed\n");
    // The path is the one already shown, so a result kept by path would give the old two lines
    // here.
    loader.read(QByteArray::fromStdString(text.string()));
    QTRY_COMPARE_WITH_TIMEOUT(loader.loading(), false, 5000);
    EXPECT_EQ(loader.text(), QStringLiteral("changed\n"));
}

// Names a path text cannot hold: bytes that are not UTF-8, a line break, a
// leading dash an opener could read as an option.
struct AwkwardName {
    const char* label;
    QByteArray name;
    QByteArray encoded; // as it stands in a file:// link
};

// A lone byte E9 is é in Latin-1 but not valid UTF-8, so turning it into text and back would lose
// it. The encoded column shows it as %E9, the line break as %0A and the space as %20.
const AwkwardName kAwkwardNames[] = {
    {"latin-1", QByteArray("caf\xe9-quokka-menu.pdf"), QByteArray("caf%E9-quokka-menu.pdf")},
    {"newline", QByteArray("two\nlines.txt"), QByteArray("two%0Alines.txt")},
    {"dash", QByteArray("-rf notes.txt"), QByteArray("-rf%20notes.txt")},
};

TEST(DesktopBridge, EveryActionReachesTheFileByItsBytes)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    QDBusConnection service = bus.connect(QStringLiteral("stub-file-manager"));
    StubFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    DesktopBridge bridge(bus.connect(QStringLiteral("client")));

    corvalinth::testing::TempFolder folder;
    const QByteArray where = QByteArray::fromStdString(folder.path().string());
    for (const AwkwardName& c : kAwkwardNames) {
        SCOPED_TRACE(c.label);
        const QByteArray path = where + "/" + c.name;
        writeFile(path.toStdString(), "the very file\n");
        // Built by hand from the table and not with the code under test. The folder part is added
        // unencoded, so its path must contain nothing that a link would escape.
        const QByteArray link = "file://" + where + "/" + c.encoded;

        // Show in Folder: the file manager is asked for the exact link.
        const int before = fileManager.calls;
        bridge.showInFolder(path);
        // A gtest assertion: a QTRY macro's failure would not reach gtest.
        ASSERT_TRUE(corvalinth::testing::waitUntil([&] { return fileManager.calls == before + 1; }));
        EXPECT_EQ(fileManager.shownItems, QStringList{QString::fromLatin1(link)});

        // Copy Path: the link list gives back the very bytes.
        bridge.copyPath(path);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        const QByteArray list = copied->data(QStringLiteral("text/uri-list"));
        // A text/uri-list ends each line with a carriage return and a line feed, hence the two
        // extra characters.
        EXPECT_EQ(list, link + "\r\n");
        EXPECT_EQ(QByteArray::fromPercentEncoding(list.trimmed().mid(7)), path);
        bridge.copyName(path);
        // Clipboard text is Unicode, so the byte E9 turns into the replacement character here.
        // Copy Name is therefore held to the readable form of the name, while Copy Path carries
        // the exact bytes in its link.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.name));

        // Preview reads the file itself, not one a decoded name would find.
        const PreviewContent preview = readPreviewContent(path);
        EXPECT_EQ(preview.kind, PreviewContent::Kind::Text);
        EXPECT_EQ(preview.text, QStringLiteral("the very file\n"));
        EXPECT_TRUE(preview.mayOpen);
    }
}

TEST(PreviewLoader, AnImageWhoseNameIsNotUtf8IsDrawnFromItsBytes)
{
    corvalinth::testing::TempFolder folder;
    const QByteArray path = QByteArray::fromStdString(folder.path().string()) + "/caf\xe9 photo.png";
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    {
        QFile out;
        // The file is created through its raw bytes, because a QString path would be encoded again
        // and name a different file. QFile takes over the descriptor and closes it at the end of
        // this block, so the picture is fully written before it is read.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        ASSERT_TRUE(picture.save(&out, "PNG"));
    }
    EXPECT_EQ(readPreviewContent(path).kind, PreviewContent::Kind::Image);

    PreviewLoader loader;
    loader.setPath(path);
    ASSERT_TRUE(corvalinth::testing::waitUntil([&] { return !loader.loading(); }));
    // The id as the engine hands it to the provider.
    const QString id = loader.imageSource().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    EXPECT_EQ(loader.imageSource().host(), QLatin1String(PreviewImageProvider::kProviderId));
    PreviewImageProvider provider;
    QSize full;
    // The 40 by 20 picture has to fit a 20 by 20 box with its proportions kept. The scale is the
    // smaller of 20/40 and 20/20, so 0.5, which gives 20 by 10, while `full` still reports the
    // original size.
    const QImage drawn = provider.requestImage(id, &full, QSize(20, 20));
    EXPECT_EQ(full, QSize(40, 20));
    EXPECT_EQ(drawn.size(), QSize(20, 10));
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::red));

    // The preview window draws it.
    corvalinth::testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            function preview(path) { dialog.show(path) }
            PreviewDialog { id: dialog }
        }
    )",
                                        QSize(800, 600));
    ASSERT_TRUE(scene.loaded());
    // The path travels as a QByteArray inside a QVariant, so the bytes pass through QML without
    // being turned into text.
    QMetaObject::invokeMethod(scene.root(), "preview", Q_ARG(QVariant, QVariant(path)));
    // The dialog lives in the window's overlay: walk the items as drawn.
    std::function<QQuickItem*(QQuickItem*)> imageBelow = [&](QQuickItem* from) -> QQuickItem* {
        for (QQuickItem* item : from->childItems()) {
            // Other images may be on screen, so a match must be visible and come from the preview
            // provider.
            if (item->inherits("QQuickImage") && item->isVisible()
                && item->property("source").toString().startsWith(QLatin1String("image://corvalinth-preview/")))
                return item;
            if (QQuickItem* found = imageBelow(item))
                return found;
        }
        return nullptr;
    };
    // Searches again on each call, since the item may not exist yet when the wait begins. The
    // status value 1 is Image.Ready.
    auto shownImage = [&] { return imageBelow(scene.window().contentItem()); };
    ASSERT_TRUE(
        corvalinth::testing::waitUntil([&] { return shownImage() && shownImage()->property("status").toInt() == 1; }));
    QQuickItem* image = shownImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->property("status").toInt(), 1) << "the image is ready";
    EXPECT_EQ(QSizeF(image->implicitWidth(), image->implicitHeight()), QSizeF(40, 20));
}

// The row menu and the path line take a row's bytes, and still take a plain
// text path from screens that hold one.
TEST(RowActionsMenu, CopiesAndShowsAPathGivenAsBytesOrAsText)
{
    // `act` opens the menu for the current path, finds the entry by its visible text, triggers it
    // and closes the menu. It returns false when no entry has that text, so a renamed entry fails
    // the test instead of being skipped.
    corvalinth::testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            property var path
            RowActionsMenu { id: menu }
            PathText { objectName: "line"; width: 400; path: parent.path ?? "" }
            function act(action) {
                menu.popupFor(path)
                for (let i = 0; i < menu.count; ++i) {
                    const entry = menu.itemAt(i)
                    if (entry && entry.text === action) {
                        entry.triggered()
                        menu.close()
                        return true
                    }
                }
                return false
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    struct Case {
        const char* label;
        QVariant given;
        QByteArray bytes;
    } cases[] = {
        {"bytes", QVariant(QByteArray("/srv/caf\xe9 menu.pdf")), QByteArray("/srv/caf\xe9 menu.pdf")},
        {"text", QVariant(QStringLiteral("/srv/caf\u00e9 menu.pdf")), QByteArray("/srv/caf\xc3\xa9 menu.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One property feeds both the path line, through its binding, and the menu, through `act`.
        scene.root()->setProperty("path", c.given);
        scene.settle();
        EXPECT_EQ(scene.item("line")->property("text").toString(), QString::fromUtf8(c.bytes));
        QVariant acted;
        QMetaObject::invokeMethod(scene.root(), "act", Q_RETURN_ARG(QVariant, acted),
                                  Q_ARG(QVariant, QStringLiteral("Copy Path")));
        ASSERT_TRUE(acted.toBool());
        const QByteArray list =
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/uri-list")).trimmed();
        EXPECT_EQ(QByteArray::fromPercentEncoding(list.mid(7)), c.bytes);
        QMetaObject::invokeMethod(scene.root(), "act", Q_RETURN_ARG(QVariant, acted),
                                  Q_ARG(QVariant, QStringLiteral("Copy Name")));
        ASSERT_TRUE(acted.toBool());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(DesktopBridge::lastComponent(c.bytes)));
        scene.settle();
    }
}

#include "desktop_bridge_test.moc"
