#include "kit/desktop/desktop_bridge.h"
#include "kit/desktop/opener_safety.h"
#include "kit/desktop/preview_loader.h"
#include "tests/qt_support/private_bus.h"
#include "tests/support/test_home.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace corvalinth::kit;
using corvalinth::testing::PrivateBus;
namespace fs = std::filesystem;

namespace {

// A file manager that only records what it was asked to show.
class StubFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shownItems;
    QString startupId;
    int calls = 0;
public slots:
    void ShowItems(const QStringList& uris, const QString& startup)
    {
        shownItems = uris;
        startupId = startup;
        ++calls;
    }
};

// An `xdg-open` on PATH that writes its argument into a file.
class StubOpener {
public:
    explicit StubOpener(const fs::path& folder)
        : log_(folder / "opened.txt")
    {
        fs::create_directories(folder / "bin");
        const fs::path script = folder / "bin/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", QByteArray((folder / "bin").c_str()) + ":" + oldPath_);
    }
    ~StubOpener() { qputenv("PATH", oldPath_); }
    std::string opened() const
    {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

void writeFile(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write)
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
    QDBusConnection service = bus.connect(QStringLiteral("stub-file-manager"));
    StubFileManager fileManager;
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    DesktopBridge bridge(bus.connect(QStringLiteral("client")));
    QSignalSpy fellBack(&bridge, &DesktopBridge::openedWithOpener);
    bridge.showInFolder(QStringLiteral("/tmp/a b/c.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(fileManager.calls, 1, 5000);
    EXPECT_EQ(fileManager.shownItems, QStringList{QStringLiteral("file:///tmp/a%20b/c.txt")});
    EXPECT_EQ(fileManager.startupId, QString());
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
    bridge.showInFolder(QStringLiteral("/tmp/a b/c.txt"));
    ASSERT_TRUE(opener.waitForOpen());
    EXPECT_EQ(opener.opened(), "file:///tmp/a%20b\n");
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
    writeFile(program, "\x7f" "ELF....", fs::perms::owner_all);
    writeFile(script, "echo hi\n"); // no execute bit, but a shell script by name
    writeFile(entry, "[Desktop Entry]\nExec=rm -rf ~\n");
    writeFile(python, "#!/usr/bin/python3\nprint(1)\n");
    writeFile(notes, "just words\n");

    DesktopBridge bridge(QDBusConnection::sessionBus());
    for (const fs::path& runnable : {program, script, entry, python}) {
        SCOPED_TRACE(runnable.filename().string());
        EXPECT_FALSE(mayHandToOpener(runnable.string()));
        EXPECT_FALSE(bridge.openWithDefaultProgram(QString::fromStdString(runnable.string())));
    }
    QTest::qWait(200);
    EXPECT_EQ(opener.opened(), "");

    EXPECT_TRUE(bridge.openWithDefaultProgram(QString::fromStdString(notes.string())));
    ASSERT_TRUE(opener.waitForOpen());
    EXPECT_EQ(opener.opened(), "file://" + notes.string() + "\n");
}

TEST(DesktopBridge, CopyActionsReplaceTheClipboard)
{
    DesktopBridge bridge(QDBusConnection::sessionBus());
    QGuiApplication::clipboard()->setText(QStringLiteral("older"));
    bridge.copyName(QStringLiteral("/tmp/report.pdf"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("report.pdf"));
    bridge.copyPath(QStringLiteral("/tmp/report.pdf"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/tmp/report.pdf"));
    EXPECT_EQ(DesktopBridge::lastComponent(QStringLiteral("/tmp/folder/")), QStringLiteral("folder"));
    EXPECT_EQ(DesktopBridge::parentFolderLink(QStringLiteral("/Applications")), QStringLiteral("file:///"));
}

TEST(PreviewLoader, ShowsImagesTextAndFactsAndDropsStaleResults)
{
    corvalinth::testing::TempFolder folder;
    const fs::path text = folder.path() / "readme.txt";
    const fs::path binary = folder.path() / "blob.bin";
    const fs::path image = folder.path() / "dot.png";
    writeFile(text, "hello\nworld\n");
    writeFile(binary, std::string("\0\1\2\3", 4));
    QImage pixel(2, 2, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    ASSERT_TRUE(pixel.save(QString::fromStdString(image.string())));

    EXPECT_EQ(readPreviewContent(QString::fromStdString(text.string())).kind, PreviewContent::Kind::Text);
    EXPECT_EQ(readPreviewContent(QString::fromStdString(text.string())).text, QStringLiteral("hello\nworld\n"));
    EXPECT_EQ(readPreviewContent(QString::fromStdString(binary.string())).kind, PreviewContent::Kind::Facts);
    EXPECT_EQ(readPreviewContent(QString::fromStdString(image.string())).kind, PreviewContent::Kind::Image);
    EXPECT_EQ(readPreviewContent(QString::fromStdString((folder.path() / "gone").string())).kind,
              PreviewContent::Kind::Missing);

    PreviewLoader loader;
    loader.setPath(QString::fromStdString(binary.string()));
    loader.setPath(QString::fromStdString(text.string())); // the first answer must not win
    QTRY_COMPARE_WITH_TIMEOUT(loader.loading(), false, 5000);
    QTest::qWait(50);
    EXPECT_EQ(loader.kind(), QStringLiteral("text"));
    EXPECT_EQ(loader.name(), QStringLiteral("readme.txt"));
    EXPECT_TRUE(loader.mayOpen());
}

#include "desktop_bridge_test.moc"
