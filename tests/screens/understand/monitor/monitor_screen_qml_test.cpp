// The monitor screen's real QML, offscreen, on a monitor reading a copy of
// /proc: what it shows at the first sample, its rows, and both looks.

#include "kit/theme/theme.h"
#include "model/monitor/system_monitor.h"
#include "tests/model/monitor/proc_tree.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/test_home.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The screens' QML modules are linked in statically: import their plugins once
// for the whole test program.
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)

namespace corvalinth::testing {
namespace {

const QString kDash = QString::fromUtf8("—");

class MonitorScreen {
public:
    MonitorScreen(model::SystemMonitor& monitor, QSize size = {1160, 720})
    {
        addProgramImportPath(engine_);
        QQmlComponent component(&engine_);
        component.setData("import Corvalinth.Understand\nSystemMonitorScreen {}\n",
                          QUrl(QStringLiteral("qrc:/monitor_tests/Screen.qml")));
        QObject* created =
            component.createWithInitialProperties({{QStringLiteral("monitor"), QVariant::fromValue(&monitor)}});
        root_.reset(qobject_cast<QQuickItem*>(created));
        if (!root_) {
            ADD_FAILURE() << "the screen did not load: " << component.errorString().toStdString();
            delete created;
            return;
        }
        window_.resize(size);
        root_->setParentItem(window_.contentItem());
        root_->setSize(size);
        window_.show();
        settle();
    }

    QQuickItem* root() const { return root_.get(); }
    QQuickWindow* window() { return &window_; }
    void resize(QSize size)
    {
        window_.resize(size);
        root_->setSize(size);
        settle();
    }
    // Every item below the root in the visual tree (delegates included).
    QList<QQuickItem*> items() const
    {
        QList<QQuickItem*> all;
        QList<QQuickItem*> pending{root_.get()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            all.append(item);
            pending.append(item->childItems());
        }
        return all;
    }
    QQuickItem* named(const char* objectName) const
    {
        for (QQuickItem* item : items())
            if (item->objectName() == QLatin1String(objectName))
                return item;
        return nullptr;
    }
    QString text(const char* objectName) const
    {
        QQuickItem* item = named(objectName);
        EXPECT_NE(item, nullptr) << objectName;
        return item ? item->property("text").toString() : QString();
    }
    QList<QQuickItem*> rows() const
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* item : items())
            if (QByteArray(item->metaObject()->className()).startsWith("MonitorProcessRow") && item->isVisible())
                rows.append(item);
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return rows;
    }
    void settle()
    {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    QImage grab()
    {
        settle();
        return window_.grabWindow();
    }

private:
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> root_;
};

// Each card is a file of its own built on the meter card.
bool isMeterCard(QQuickItem* item)
{
    for (const QMetaObject* type = item->metaObject(); type; type = type->superClass())
        if (QByteArray(type->className()).startsWith("MonitorMeterCard"))
            return true;
    return false;
}

bool waitForSamples(const model::SystemMonitor& monitor, int count)
{
    return QTest::qWaitFor([&] { return monitor.samplesTaken() >= count; }, 10000);
}

// 13 processes: 1-3 write, the rest tie at nothing written (and 107 cannot
// be read); all hold the same memory.
void addProcesses(ProcTree& tree)
{
    for (int pid = 101; pid <= 113; ++pid) {
        FixtureProcess p{.pid = pid,
                         .name = "proc-" + std::to_string(pid),
                         .rssAnonKib = 4096,
                         .io = FixtureIo{0, pid <= 103 ? 1'000'000 * (104 - pid) : 0}};
        if (pid == 107)
            p.io.reset();
        tree.setProcess(p);
    }
}

TEST(MonitorScreenQml, TheFirstSampleShowsDashesForComparedFiguresAndTwelveRows)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    addProcesses(tree);
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreen screen(monitor);
    ASSERT_NE(screen.root(), nullptr);
    EXPECT_TRUE(monitor.isSampling()) << "showing the screen starts sampling";
    ASSERT_TRUE(waitForSamples(monitor, 1));
    screen.settle();

    for (const char* name : {"cpuFigure", "cpuUser", "cpuSystem", "diskFigure", "networkDown", "networkUp"})
        EXPECT_EQ(screen.text(name), kDash) << name;
    EXPECT_EQ(screen.text("memoryUsed"), "4.5G");
    EXPECT_EQ(screen.text("pressurePill"), "normal");

    QList<QQuickItem*> rows = screen.rows();
    ASSERT_EQ(rows.size(), 12);
    // Written first; the ten that wrote nothing keep the reading's order,
    // and the unreadable one sorts last (cut off at twelve).
    QStringList names;
    for (QQuickItem* row : rows) {
        QVariantMap item = row->property("item").toMap();
        names.append(item.value("name").toString());
        EXPECT_EQ(item.value("cpuText").toString(), kDash);
        EXPECT_EQ(item.value("memoryText").toString(), "4.0M");
    }
    EXPECT_EQ(names, (QStringList{"proc-101", "proc-102", "proc-103", "proc-104", "proc-105", "proc-106", "proc-108",
                                  "proc-109", "proc-110", "proc-111", "proc-112", "proc-113"}));

    // Hiding the screen stops the sampling.
    screen.root()->setVisible(false);
    EXPECT_FALSE(monitor.isSampling());
}

TEST(MonitorScreenQml, ANewSampleWithoutProcessesShowsSampling)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreen screen(monitor);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    screen.settle();
    EXPECT_EQ(screen.rows().size(), 0);
    QQuickItem* note = screen.named("samplingNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->property("visible").toBool());
}

TEST(MonitorScreenQml, RendersInBothLooks)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    addProcesses(tree);
    tree.setPressure(12, 0);
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreen screen(monitor);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    tree.setCpu(1600, 100, 800, 8800);
    tree.setInterfaces({{"lo", 5000, 5000}, {"eth0", 9'000'000, 300'000}});
    ASSERT_TRUE(waitForSamples(monitor, 2));

    auto& appearance = kit::Theme::instance()->appearance();
    for (kit::Look look : {kit::Look::light, kit::Look::dark}) {
        appearance.forceLook(look);
        QImage image = screen.grab();
        ASSERT_FALSE(image.isNull());
        // The page background under the cards' row, left of the first card.
        EXPECT_EQ(QColor(image.pixel(8, 200)).name(), kit::Theme::instance()->windowBackground().name());
        if (const char* shots = std::getenv("CORVALINTH_SCREENSHOTS"))
            image.save(QString::fromUtf8(shots)
                       + (look == kit::Look::dark ? "/monitor-dark.png" : "/monitor-light.png"));
    }
    appearance.forceLook(std::nullopt);
    EXPECT_EQ(screen.text("pressurePill"), "warning");

    // The narrowest pane the window allows (cards two by two) and the
    // narrowest that keeps four across: every figure stays inside its card.
    for (int width : {720, 894}) {
        SCOPED_TRACE(width);
        screen.resize({width, 720});
        QImage narrow = screen.grab();
        if (const char* shots = std::getenv("CORVALINTH_SCREENSHOTS"))
            narrow.save(QString::fromUtf8(shots) + QStringLiteral("/monitor-%1.png").arg(width));
        for (const char* name : {"pressurePill", "memoryUsed", "networkUp", "networkDown", "cpuSystem", "diskFigure"}) {
            QQuickItem* item = screen.named(name);
            QQuickItem* card = item;
            while (card && !isMeterCard(card))
                card = card->parentItem();
            ASSERT_NE(card, nullptr) << name;
            QRectF inCard = item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height()));
            EXPECT_GE(inCard.left(), 14) << name;
            EXPECT_LE(inCard.right(), card->width() - 14 + 0.5) << name;
        }
    }
    EXPECT_NE(screen.text("cpuFigure"), kDash);
}

TEST(MonitorScreenQml, TheSortPickerResortsTheRowsAtOnce)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    addProcesses(tree);
    // 113 holds the most memory, 112 the next.
    tree.setProcess({.pid = 113, .name = "big", .rssAnonKib = 900'000, .io = FixtureIo{0, 0}});
    tree.setProcess({.pid = 112, .name = "bigger than most", .rssAnonKib = 800'000, .io = FixtureIo{0, 0}});
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreen screen(monitor);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    screen.settle();
    auto firstName = [&] { return screen.rows().front()->property("item").toMap().value("name").toString(); };
    EXPECT_EQ(firstName(), "proc-101");

    QQuickItem* memorySegment = nullptr;
    for (QQuickItem* item : screen.items())
        if (item->property("text").toString() == "Memory" && item->property("checkable").toBool())
            memorySegment = item;
    ASSERT_NE(memorySegment, nullptr);
    QPointF centre = memorySegment->mapToScene({memorySegment->width() / 2, memorySegment->height() / 2});
    QTest::mouseClick(screen.window(), Qt::LeftButton, {}, centre.toPoint());
    screen.settle();
    EXPECT_TRUE(memorySegment->property("checked").toBool());
    EXPECT_EQ(firstName(), "big");
    EXPECT_EQ(screen.rows().size(), 12);

    // Clicking the segment already chosen keeps it chosen, as the rows stay sorted.
    QTest::mouseClick(screen.window(), Qt::LeftButton, {}, centre.toPoint());
    screen.settle();
    EXPECT_TRUE(memorySegment->property("checked").toBool());
    EXPECT_EQ(firstName(), "big");
}

// The memory card shows "of <total>" only where the figure, the total and
// the pill all fit at their own widths, with the row's gaps between them.
TEST(MonitorScreenQml, MemoryTotalShowsOnlyWhereItFits)
{
    TempFolder folder;
    ProcTree tree(folder.path());
    addProcesses(tree);
    model::SystemMonitor monitor(QString::fromStdString(tree.root()));
    MonitorScreen screen(monitor);
    ASSERT_TRUE(waitForSamples(monitor, 1));
    int shown = 0;
    int hidden = 0;
    for (int width = 700; width <= 1240; width += 2) {
        screen.resize({width, 720});
        QQuickItem* used = screen.named("memoryUsed");
        QQuickItem* total = screen.named("memoryOfTotal");
        QQuickItem* pill = screen.named("pressurePill");
        ASSERT_TRUE(used && total && pill);
        if (!total->isVisible()) {
            ++hidden;
            continue;
        }
        ++shown;
        SCOPED_TRACE(width);
        EXPECT_GE(used->width(), used->implicitWidth());
        EXPECT_GE(total->width(), total->implicitWidth());
        const double totalRight = total->mapToItem(pill->parentItem(), QPointF(total->width(), 0)).x();
        EXPECT_LE(totalRight + 12, pill->x() + 0.5) << "two gaps, the filler between";
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
}

// The screen on the running system's own /proc, two samples in.
TEST(MonitorScreenQml, ShowsTheRunningSystem)
{
    model::SystemMonitor monitor;
    MonitorScreen screen(monitor, {928, 700});
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.samplesTaken() >= 2; }, 10000));
    QImage image = screen.grab();
    EXPECT_EQ(screen.rows().size(), 12);
    EXPECT_NE(screen.text("cpuFigure"), kDash);
    EXPECT_NE(screen.text("memoryUsed"), "0B");
    if (const char* shots = std::getenv("CORVALINTH_SCREENSHOTS"))
        image.save(QString::fromUtf8(shots) + "/monitor-live.png");
}

// The graphs draw straight into their canvas: probed pixels show where the
// line, the fill and the bars fall.
TEST(MonitorGraphsQml, DrawWhereTheirGeometrySays)
{
    QQmlEngine engine;
    addProgramImportPath(engine);
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Corvalinth.Understand
Item {
    width: 360; height: 48
    MonitorSparkline { objectName: "one"; x: 0; width: 100; height: 48; values: [5]; tint: "#ff0000"; filled: true }
    MonitorSparkline { x: 120; width: 100; height: 48; values: [0, 0]; tint: "#ff0000"; filled: true }
    MonitorBars { x: 240; width: 120; height: 48; values: [10, 5]; tint: "#0000ff" }
}
)",
                      QUrl(QStringLiteral("qrc:/monitor_tests/Graphs.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(360, 48);
    window.setColor(Qt::white);
    root->setParentItem(window.contentItem());
    window.show();
    QTest::qWait(20);
    QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    // One value: no line at all.
    for (int y = 0; y < 48; ++y)
        EXPECT_EQ(at(50, y), QColor(Qt::white)) << y;
    // Zeros: a line 3 px above the bottom, the thin band below it filled.
    EXPECT_GT(at(170, 45).red(), 200);
    EXPECT_LT(at(170, 45).green(), 120);
    EXPECT_EQ(at(170, 40), QColor(Qt::white));
    EXPECT_LT(at(170, 47).green(), 255);
    EXPECT_GT(at(170, 47).green(), 180);
    // Bars: the first full height less 4, the second half of that.
    EXPECT_LT(at(240 + 30, 6).red(), 100);
    EXPECT_EQ(at(240 + 90, 20), QColor(Qt::white));
    EXPECT_LT(at(240 + 90, 30).red(), 100);
    // Between the bars: the 3 px gap.
    EXPECT_EQ(at(240 + 59, 40), QColor(Qt::white));
}

} // namespace
} // namespace corvalinth::testing
