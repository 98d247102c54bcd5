#include "app/running_instance.h"
#include "tests/qt_support/private_bus.h"
#include "tests/qt_support/wait_until.h"
#include "tests/support/gate.h"
#include "tests/support/test_home.h"

#include <QDBusConnection>
#include <QUrl>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using corvalinth::app::RunningInstance;
using corvalinth::testing::Gate;
using corvalinth::testing::PrivateBus;
using corvalinth::testing::TempFolder;
using corvalinth::testing::waitUntil;
namespace fs = std::filesystem;

namespace {

const QString kId = QStringLiteral("com.vestrami.orbit");

// A later start, as a second process makes it: its own connection, a call
// that blocks its own thread while this thread's window answers.
RunningInstance::Start laterStart(PrivateBus& bus, const QString& connection, const std::vector<std::string>& arguments)
{
    RunningInstance::Start start = RunningInstance::Start::alone;
    std::atomic<bool> done{false};
    std::thread later([&] {
        RunningInstance instance(bus.connect(connection), kId);
        start = instance.claimOrHandOver(arguments);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    later.join();
    return start;
}

// The process's current folder, changed for one test.
class ChangedFolder {
public:
    explicit ChangedFolder(const fs::path& to) : before_(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(to.string()));
    }
    ~ChangedFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

} // namespace

TEST(RunningInstance, ObjectPathFollowsTheApplicationId)
{
    EXPECT_EQ(RunningInstance::objectPathFor(kId), QStringLiteral("/com/vestrami/orbit"));
    EXPECT_EQ(RunningInstance::objectPathFor(QStringLiteral("org.example.disk-tool")),
              QStringLiteral("/org/example/disk_tool"));
}

// The first start owns the id; later ones hand over their items and end. The
// running window scans the first item that is a folder on disk (a relative
// name is taken from the later start's own folder), comes to the front, and
// does nothing at all when no item is a folder; a start with no items only
// brings it to the front.
TEST(RunningInstance, LaterStartsHandTheirFoldersToTheRunningWindow)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    TempFolder t;
    fs::create_directories(t.path() / "Some Folder/inner");
    std::ofstream(t.path() / "notes.txt") << "x";
    ChangedFolder here(t.path());

    RunningInstance first(bus.connect(QStringLiteral("first")), kId);
    ASSERT_EQ(first.claimOrHandOver({}), RunningInstance::Start::serving);
    QSignalSpy opened(&first, &RunningInstance::folderOpened);
    QSignalSpy fronted(&first, &RunningInstance::activationRequested);

    struct Case {
        const char* name;
        QStringList arguments;
        QStringList expectedFolders;
        int expectedFronts;
    };
    const QString folder = QString::fromStdString((t.path() / "Some Folder").string());
    const Case cases[] = {
        {"a missing name, a file, then a relative folder", {"not-there", "notes.txt", "Some Folder"}, {folder}, 1},
        {"an absolute folder with a trailing slash and dots", {folder + "/inner/../"}, {folder}, 1},
        {"files only", {"notes.txt", "missing"}, {}, 0},
        {"no items", {}, {}, 1},
    };
    int later = 0;
    for (const Case& c : cases) {
        opened.clear();
        fronted.clear();
        std::vector<std::string> arguments;
        for (const QString& argument : c.arguments)
            arguments.push_back(argument.toStdString());
        EXPECT_EQ(laterStart(bus, QStringLiteral("later-%1").arg(++later), arguments),
                  RunningInstance::Start::handedOver)
            << c.name;
        ASSERT_TRUE(waitUntil([&] { return first.pendingOpens() == 0; })) << c.name;
        QStringList folders;
        for (const auto& signal : opened)
            folders << signal.at(0).toString();
        EXPECT_EQ(folders, c.expectedFolders) << c.name;
        EXPECT_EQ(fronted.count(), c.expectedFronts) << c.name;
    }
}

// A folder named on the command line by bytes that are not UTF-8 reaches the
// running window as those very bytes.
TEST(RunningInstance, AFolderWhoseNameIsNotTextIsHandedOverByItsBytes)
{
    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    TempFolder t;
    const std::string folder = (t.path() / "caf\xe9-quokka").string();
    fs::create_directories(folder);
    RunningInstance first(bus.connect(QStringLiteral("first")), kId);
    ASSERT_EQ(first.claimOrHandOver(std::vector<std::string>{}), RunningInstance::Start::serving);
    QSignalSpy opened(&first, &RunningInstance::folderOpened);
    ChangedFolder here(t.path());
    for (const std::string& argument : {folder, std::string("caf\xe9-quokka")}) {
        opened.clear();
        ASSERT_EQ(
            laterStart(bus, QStringLiteral("later-bytes-%1").arg(argument.size()), std::vector<std::string>{argument}),
            RunningInstance::Start::handedOver);
        ASSERT_TRUE(waitUntil([&] { return first.pendingOpens() == 0; }));
        ASSERT_EQ(opened.count(), 1);
        EXPECT_EQ(opened.at(0).at(0).toByteArray().toStdString(), folder);
    }
}

// What another program on the bus sends is only ever a path of this machine
// checked on disk: other schemes, relative references and file links naming
// another host are passed over without a look.
TEST(RunningInstance, OnlyLocalFolderLinksAreOpened)
{
    TempFolder t;
    const std::string folder = t.str();
    const QString encoded = QString::fromLatin1(QByteArray::fromStdString(folder).toPercentEncoding("/"));
    ChangedFolder here(t.path().parent_path());
    const QString relative = QString::fromStdString(t.path().filename().string());
    struct Row {
        const char* name;
        QString uri;
        std::optional<std::string> checked; // the candidate the disk is asked about
        bool opened;
    };
    const Row rows[] = {
        {"another scheme", QStringLiteral("https://example.org") + encoded, std::nullopt, false},
        {"a relative name", relative, std::nullopt, false},
        {"a relative file link", QStringLiteral("file:") + relative, std::nullopt, false},
        {"another host", QStringLiteral("file://otherhost") + encoded, std::nullopt, false},
        {"another host's /etc", QStringLiteral("file://otherhost/etc"), std::nullopt, false},
        {"a missing folder", QStringLiteral("file:///no/such/folder"), "/no/such/folder", false},
        {"no host", QStringLiteral("file://") + encoded, folder, true},
        {"localhost", QStringLiteral("file://localhost") + encoded, folder, true},
        {"localhost in capitals", QStringLiteral("file://LocalHost") + encoded, folder, true},
        {"no authority", QStringLiteral("file:") + encoded, folder, true},
        {"dots and a trailing slash", QStringLiteral("file://") + encoded + QStringLiteral("/x/../"), folder, true},
    };
    for (const Row& row : rows) {
        std::vector<std::string> checked;
        const auto found = RunningInstance::firstLocalFolder({row.uri}, [&](const std::string& path) {
            checked.push_back(path);
            return std::filesystem::is_directory(path);
        });
        EXPECT_EQ(checked, row.checked ? std::vector<std::string>{*row.checked} : std::vector<std::string>{})
            << row.name;
        EXPECT_EQ(found.has_value(), row.opened) << row.name;
        if (found) {
            EXPECT_EQ(*found, folder) << row.name;
        }
    }
}

// A caller may hand over any number of links: the window is not held while
// they are read, none is looked at on its thread, and the checks stop at the
// first folder that can be used.
TEST(RunningInstance, AMillionLinksAreCheckedOffTheWindowUpToTheFirstFolder)
{
    TempFolder t;
    fs::create_directories(t.path() / "first");
    fs::create_directories(t.path() / "second");
    const QString first = QUrl::fromLocalFile(QString::fromStdString((t.path() / "first").string())).toString();
    const QString second = QUrl::fromLocalFile(QString::fromStdString((t.path() / "second").string())).toString();
    QStringList uris{QStringLiteral("file://otherhost/etc"), QStringLiteral("file:///no/such/folder"), first};
    while (uris.size() < 1'000'000)
        uris << second;

    RunningInstance instance(QDBusConnection(QStringLiteral("none")), kId);
    QSignalSpy opened(&instance, &RunningInstance::folderOpened);
    QSignalSpy fronted(&instance, &RunningInstance::activationRequested);
    Gate mayCheck; // checks off the window's thread wait until Open has returned
    std::mutex lock;
    std::vector<std::string> checked;
    bool checkedOnTheWindowsThread = false;
    const auto windowThread = std::this_thread::get_id();
    instance.setFolderCheck([&](const std::string& path) {
        const bool onTheWindowsThread = std::this_thread::get_id() == windowThread;
        if (!onTheWindowsThread)
            mayCheck.wait();
        std::lock_guard guard(lock);
        checkedOnTheWindowsThread = checkedOnTheWindowsThread || onTheWindowsThread;
        checked.push_back(path);
        return fs::is_directory(path);
    });

    instance.Open(uris, {});
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(instance.pendingOpens(), 1);
    mayCheck.release();
    ASSERT_TRUE(waitUntil([&] { return instance.pendingOpens() == 0; }));

    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toByteArray().toStdString(), (t.path() / "first").string());
    EXPECT_EQ(fronted.count(), 1);
    std::lock_guard guard(lock);
    EXPECT_FALSE(checkedOnTheWindowsThread);
    EXPECT_EQ(checked, (std::vector<std::string>{"/no/such/folder", (t.path() / "first").string()}));
}

// Without a bus every start runs alone; once the first window's connection
// is gone, the next start owns the id again.
TEST(RunningInstance, NoBusOrNoOwnerMeansAStartOfItsOwn)
{
    RunningInstance unconnected(QDBusConnection(QStringLiteral("none")), kId);
    EXPECT_EQ(unconnected.claimOrHandOver({std::string("/tmp")}), RunningInstance::Start::alone);

    PrivateBus bus;
    if (!bus.ok())
        GTEST_SKIP() << "dbus-daemon could not be started";
    {
        RunningInstance first(bus.connect(QStringLiteral("first")), kId);
        ASSERT_EQ(first.claimOrHandOver({}), RunningInstance::Start::serving);
        bus.disconnect(QStringLiteral("first"));
    }
    QTest::qWait(50);
    RunningInstance next(bus.connect(QStringLiteral("next")), kId);
    EXPECT_EQ(next.claimOrHandOver({}), RunningInstance::Start::serving);
}
