// The window before the volume's measurement answers (a sleeping disk, a
// stalled network home), read as a screen reader reads it: every figure of
// the volume is "—" on screen, so no accessible text may say "0 B" for it,
// and what can be freed is what the reclaim column shows.

#include "tests/app/window/main_window_fixture.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"

#include "model/disk_info.h"

#include <QAccessible>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace corvalinth::testing {
namespace {

class UnmeasuredVolumeTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Every measurement of the volume waits at the gate, the model's first included.
        model::DiskInfoTesting::setMeasureHook([gate = gate](const std::string&) { gate->wait(); });
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        gate->release();
        MainWindowTest::TearDown();
        model::DiskInfoTesting::setMeasureHook({});
    }
    // Something in the home Trash: found while the volume's answer waits.
    void trashFile(const std::string& name, std::uint64_t bytes)
    {
        const auto trash = dataHome() / "Trash";
        writeFile(trash / "files" / name, bytes, 5);
        std::filesystem::create_directories(trash / "info");
        std::ofstream(trash / "info" / (name + ".trashinfo"))
            << "[Trash Info]\nPath=" << (home() / name).string() << "\nDeletionDate=2026-12-01T10:00:00\n";
        model().disk().refreshTrash();
        ASSERT_TRUE(waitUntil([this] { return model().disk().trash().items > 0; }));
    }
    static void collectNames(QAccessibleInterface* iface, const std::vector<QQuickItem*>& under, QStringList& out)
    {
        if (!iface || iface->state().invisible)
            return;
        const QString name = iface->text(QAccessible::Name);
        bool inside = false;
        for (auto* item = qobject_cast<QQuickItem*>(iface->object()); item && !inside; item = item->parentItem())
            inside = std::find(under.begin(), under.end(), item) != under.end();
        if (inside && !name.isEmpty())
            out << name;
        for (int i = 0; i < iface->childCount(); ++i)
            collectNames(iface->child(i), under, out);
    }
    // What a screen reader reaches on the two cards that show the volume:
    // the sidebar's and the overview's.
    QStringList diskCardNames()
    {
        std::vector<QQuickItem*> cards;
        for (const char* card : {"sidebarDiskCard", "diskCard"}) {
            cards.push_back(qobject_cast<QQuickItem*>(named(card)));
            EXPECT_NE(cards.back(), nullptr) << card;
        }
        QStringList names;
        collectNames(QAccessible::queryAccessibleInterface(window()), cards, names);
        return names;
    }
    QString ringName()
    {
        auto* ring = qobject_cast<QQuickItem*>(named("diskRing"));
        return ring ? QAccessible::queryAccessibleInterface(ring)->text(QAccessible::Name) : QString();
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(UnmeasuredVolumeTest, NoFigureOfTheVolumeIsHeardBeforeItAnswers)
{
    openWindow();
    ASSERT_TRUE(waitUntil([this] { return gate->waiting.load() >= 1; }));
    trashFile("old-movie.mkv", 47'000'000);
    ASSERT_TRUE(waitUntil([this] { return ringName().contains("47 MB"); }));
    ASSERT_FALSE(model().disk().volume().isKnown());

    EXPECT_EQ(ringName(), QString::fromUtf8("\u2014 free, up to 47 MB can be freed, 47 MB of it safe"));
    const QStringList names = diskCardNames();
    EXPECT_TRUE(names.contains("47 MB")) << "the reclaim column's figure: " << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains(QString::fromUtf8("\u2014 free"))) << "the sidebar's free figure";
    for (const QString& name : names) {
        EXPECT_FALSE(name.contains("0 B")) << name.toStdString() << " in " << names.join(" | ").toStdString();
        for (const char* part : {"Used, ", "Can be freed, ", "Free, "})
            EXPECT_FALSE(name.startsWith(part)) << "a bar part drawn as nothing: " << name.toStdString();
    }

    // Once the volume answers, its figures and the bar's parts are heard.
    gate->release();
    ASSERT_TRUE(waitUntil([this] { return model().disk().volume().isKnown(); }));
    ASSERT_TRUE(waitUntil([this] { return !ringName().startsWith(QString::fromUtf8("\u2014")); }));
    EXPECT_TRUE(ringName().endsWith(", up to 47 MB can be freed, 47 MB of it safe")) << ringName().toStdString();
    const QStringList after = diskCardNames();
    for (const char* part : {"Used, ", "Can be freed, ", "Free, "})
        EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const QString& n) { return n.startsWith(part); }))
            << part;
}

} // namespace
} // namespace corvalinth::testing
