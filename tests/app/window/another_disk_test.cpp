// A second disk measured while the home's Trash and caches, on the home's
// own disk, are full: the real window draws none of them on the second
// disk's ring or bar, whose used part is what df counts; measured again,
// the home's disk draws them.

#include "tests/app/window/main_window_fixture.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"
#include "tests/support/tmpfs_mount.h"

#include "storage/format/size_format.h"

#include <QAccessible>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>

namespace corvalinth::testing {
namespace {

namespace fs = std::filesystem;

class AnotherDiskTest : public MainWindowTest {
protected:
    static void collect(QAccessibleInterface* iface, QStringList& out)
    {
        if (!iface || iface->state().invisible)
            return;
        if (const QString text = iface->text(QAccessible::Name); !text.isEmpty())
            out << text;
        for (int i = 0; i < iface->childCount(); ++i)
            collect(iface->child(i), out);
    }
    QStringList heard()
    {
        QStringList out;
        collect(QAccessible::queryAccessibleInterface(window()), out);
        return out;
    }
    double ring(const char* arc) { return named("diskRingCanvas")->property(arc).toDouble(); }
    void trashFile(const std::string& name, std::uint64_t bytes)
    {
        const auto trash = dataHome() / "Trash";
        writeFile(trash / "files" / name, bytes, 5);
        fs::create_directories(trash / "info");
        std::ofstream(trash / "info" / (name + ".trashinfo"))
            << "[Trash Info]\nPath=" << (home() / name).string() << "\nDeletionDate=2026-12-01T10:00:00\n";
    }
    static std::int64_t dfUsed(const fs::path& at)
    {
        struct statvfs facts {};
        EXPECT_EQ(statvfs(at.c_str(), &facts), 0);
        return static_cast<std::int64_t>((facts.f_blocks - facts.f_bfree) * facts.f_frsize);
    }
    static std::uint64_t deviceOf(const fs::path& at)
    {
        struct stat st {};
        EXPECT_EQ(stat(at.c_str(), &st), 0);
        return st.st_dev;
    }
};

TEST_F(AnotherDiskTest, ItsRingAndBarCountOnlyWhatLiesOnIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a second file system needs root";
    TempFolder scratch;
    const fs::path stick = scratch.path() / "stick";
    fs::create_directory(stick);
    TmpfsMount mount(stick, "16m");
    if (!mount.mounted())
        GTEST_SKIP() << "this machine allows no mount";
    writeFile(stick / "notes.bin", 3'000'000);
    ASSERT_NE(deviceOf(stick), deviceOf(home()));

    // The home's Trash, a cache that is safe to clear and one that rebuilds.
    trashFile("old-movie.mkv", 4'000'000);
    writeFile(cacheHome() / "thumbnails/large/a.png", 1'500'000);
    writeFile(cacheHome() / "pip/http/wheel.bin", 2'000'000);

    openWindow(QString::fromStdString(stick.string()));
    const auto measured = [this] {
        const model::Reclaimable& all = model().reclaimable();
        return all.source("caches")->measured && all.source("caches")->safe > 0 && all.source("trash")->safe > 0;
    };
    ASSERT_TRUE(waitUntil(measured)) << model().reclaimable().total();
    ASSERT_TRUE(waitUntil([this] { return model().scanState().isDone(); }));
    ASSERT_TRUE(waitUntil([&] { return model().disk().volume().device() == deviceOf(stick); }));
    model().setPane(model::Pane::Overview);
    ASSERT_TRUE(waitUntil([this] { return named("diskRingCanvas") != nullptr; }));
    waitUntil([] { return false; }, 200);

    // The stick's ring: no arc of what can be freed, used as df counts it.
    const std::int64_t used = dfUsed(stick);
    EXPECT_EQ(ring("safe") + ring("rebuilds") + ring("review"), 0);
    EXPECT_EQ(ring("used"), static_cast<double>(used));
    const QStringList stickHeard = heard();
    EXPECT_TRUE(stickHeard.contains(QString::fromStdString("Used, " + formatBytes(used))))
        << stickHeard.join(" | ").toStdString();
    for (const QString& name : stickHeard) {
        EXPECT_FALSE(name.startsWith("Can be freed, ") && name != "Can be freed, 0 B") << name.toStdString();
        EXPECT_FALSE(name.contains("can be freed,")) << "the ring counts the home's bytes: " << name.toStdString();
        EXPECT_FALSE(name.startsWith("Clear ")) << "an offer counts the home's bytes: " << name.toStdString();
    }

    // The home's disk, measured again, draws its Trash and caches.
    model().setScanRootPath(home().string());
    model().disk().refresh();
    ASSERT_TRUE(waitUntil([&] { return model().disk().volume().device() == deviceOf(home()); }));
    EXPECT_TRUE(waitUntil([&] { return ring("safe") > 0 && ring("rebuilds") > 0; }))
        << ring("safe") << " " << ring("rebuilds");
}

} // namespace
} // namespace corvalinth::testing
