// A disk whose file system keeps blocks for the system (ext4 keeps 5% by
// default, often more), shown by the real window as a screen reader reads
// it. The reserve is neither used nor free: the sidebar, the rail, the ring
// and the Storage Map's "Measured vs used" all count used space as df does
// and name the reserve as what it is.

#include "tests/app/window/main_window_fixture.h"
#include "tests/qt_support/screenshot_folder.h"
#include "tests/support/tree_builder.h"

#include "kit/theme/theme.h"
#include "model/disk_info.h"

#include <QAccessible>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

// The disk of the report that found the fault: 272 GB, 24 GB in use, 80 GB
// an ordinary user may write, the other 168 GB kept for the system. Counted
// as total less available, it read "192 GB used".
constexpr std::uint64_t kBlock = 4096;
const platform::VolumeSpace kReading{272'000'000'000 / kBlock, 248'000'000'000 / kBlock, 80'000'000'000 / kBlock,
                                     kBlock, false};

class ReservedSpaceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Every measurement of the volume, the model's first included, reads this disk.
        model::DiskInfoTesting::setReading([](const std::string&) { return kReading; });
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        MainWindowTest::TearDown();
        model::DiskInfoTesting::setReading({});
    }
    static void collect(QAccessibleInterface* iface, QStringList& out)
    {
        if (!iface || iface->state().invisible)
            return;
        for (auto t : {QAccessible::Name, QAccessible::Description})
            if (const QString text = iface->text(t); !text.isEmpty())
                out << text;
        for (int i = 0; i < iface->childCount(); ++i)
            collect(iface->child(i), out);
    }
    // Every name and description a screen reader reaches in the window.
    QStringList heard()
    {
        QStringList out;
        collect(QAccessible::queryAccessibleInterface(window()), out);
        return out;
    }
    QString ringName()
    {
        auto* ring = qobject_cast<QQuickItem*>(named("diskRing"));
        return ring ? QAccessible::queryAccessibleInterface(ring)->text(QAccessible::Name) : QString();
    }
    void shoot(const QString& name)
    {
        waitUntil([] { return false; }, 100);
        window()->grabWindow().save(screenshotPath(name));
    }
};

TEST_F(ReservedSpaceTest, TheReserveIsNamedAndNeverCountedAsUsed)
{
    openWindow();
    ASSERT_TRUE(waitUntil([this] { return model().disk().volume().isKnown(); }));
    ASSERT_TRUE(waitUntil([this] { return ringName().startsWith("80 GB free"); })) << ringName().toStdString();

    // The overview's ring: its whole is the disk, the reserve an arc of its own.
    EXPECT_EQ(ringName(), "80 GB free of 272 GB, 168 GB reserved for the system");
    QObject* canvas = named("diskRingCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->property("used").toDouble(), 24e9);
    EXPECT_EQ(canvas->property("free").toDouble(), 80e9);
    EXPECT_EQ(canvas->property("reserved").toDouble(), 168e9);
    QObject* card = named("diskCard");
    ASSERT_NE(card, nullptr);
    QObject* state = card->property("overview").value<QObject*>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->property("ringHelp").toString().section(": ", 1),
              "24 GB used of 272 GB, 168 GB reserved for the system");
    const QStringList overview = heard();

    // The sidebar's card and bar: used as df counts it, the reserve a part of its own.
    EXPECT_TRUE(overview.contains("80.00 GB free")) << overview.join(" | ").toStdString();
    EXPECT_TRUE(overview.contains("Used, 24 GB")) << overview.join(" | ").toStdString();
    EXPECT_TRUE(overview.contains("Free, 80 GB"));
    EXPECT_TRUE(overview.contains("Reserved for the system, 168 GB"));
    EXPECT_TRUE(overview.contains("80 GB free of 272 GB, 168 GB reserved for the system"));
    for (const QString& text : overview)
        EXPECT_FALSE(text.contains("192 GB")) << "the reserve counted as used: " << text.toStdString();
    shoot("reserved-space-overview-light");
    kit::Theme::instance()->appearance().forceLook(kit::Look::dark);
    shoot("reserved-space-overview-dark");
    kit::Theme::instance()->appearance().forceLook(kit::Look::light);

    // The rail: df's Use%, 24 ÷ (24 + 80) rounded up.
    window()->setProperty("sidebarShown", false);
    EXPECT_TRUE(waitUntil([this] { return heard().contains("24% used"); })) << heard().join(" | ").toStdString();
    for (const QString& text : heard())
        EXPECT_FALSE(text.contains("71%")) << text.toStdString();
    shoot("reserved-space-rail");
    window()->setProperty("sidebarShown", true);

    // The Storage Map's root of a whole-disk scan: the system reports what the ring calls used.
    TreeBuilder disk("/");
    disk.file("home/u/film.mkv", 6'000'000'000);
    disk.file("usr/lib/libbig.so", 9'000'000'000);
    const auto tree = disk.finish();
    model().setScanRootPath("/");
    model().setRoot(model::NodeRef(tree, disk.root()));
    model().disk().refresh(); // as a finished scan does: the volume measured at its root
    model().setPane(model::Pane::Treemap);
    EXPECT_TRUE(waitUntil([this] { return heard().contains("System reports: 24 GB"); }))
        << heard().join(" | ").toStdString();
    const QStringList map = heard();
    EXPECT_TRUE(map.contains("Measured: 15 GB")) << map.join(" | ").toStdString();
    EXPECT_TRUE(map.contains("Difference: 9.0 GB")) << "24 GB in use, 15 GB measured";
    shoot("reserved-space-map-light");
    kit::Theme::instance()->appearance().forceLook(kit::Look::dark);
    shoot("reserved-space-map-dark");
}

} // namespace
} // namespace corvalinth::testing
