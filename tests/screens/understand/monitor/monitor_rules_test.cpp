// The monitor screen's texts, table order and graph geometry.

#include "screens/understand/monitor/graph_geometry.h"
#include "screens/understand/monitor/monitor_sort.h"
#include "screens/understand/monitor/monitor_texts.h"
#include "screens/understand/monitor/process_rows.h"

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

namespace monitor = screens::understand::monitor;
namespace text = monitor::text;
using monitor::MonitorSort::Key;
using platform::ProcessReading;

// A load or rate is a difference between two readings, so with zero or one sample there is nothing
// to compare and the text is a dash. From the second sample on the count no longer matters: 2 and
// 40 give the same texts.
TEST(MonitorTexts, ComparedFiguresWaitForTheSecondSample)
{
    struct Case {
        int samples;
        const char* load;
        const char* rate;
        const char* processCpu;
    };
    const Case cases[] = {
        {0, "—", "—", "—"},
        {1, "—", "—", "—"},
        {2, "12.3%", "1.5 MB/s", "150.0%"},
        {40, "12.3%", "1.5 MB/s", "150.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(text::load(12.345, c.samples), QString::fromUtf8(c.load));
        EXPECT_EQ(text::rate(1'500'000, c.samples), QString::fromUtf8(c.rate));
        // A process's share may pass 100%, so 150 must come out as "150.0%" and not be capped.
        EXPECT_EQ(text::processCpu(150, c.samples), QString::fromUtf8(c.processCpu));
    }
    // With two samples a zero is a measured figure, so it is written out and must not fall back to
    // the dash.
    EXPECT_EQ(text::load(0, 2), "0.0%");
    EXPECT_EQ(text::rate(0, 2), "0 B/s");
    EXPECT_EQ(text::rate(999, 2), "999 B/s");
}

TEST(MonitorTexts, HeaderMemoryAndProcessCells)
{
    // With no processes counted the text is empty rather than "0 of 0".
    EXPECT_EQ(text::readableCount(0, 0), "");
    EXPECT_EQ(text::readableCount(41, 312), "41 of 312 processes readable");
    EXPECT_EQ(text::readableCount(12345, 23456), "12345 of 23456 processes readable");
    EXPECT_EQ(text::samplingStatus(true), QString::fromUtf8("live · 2s"));
    EXPECT_EQ(text::samplingStatus(false), "paused");

    // Memory sizes divide by powers of 1024: 15 << 30 bytes is exactly "15G", where powers of 1000
    // would give about 16.
    EXPECT_EQ(text::memorySize(15LL << 30), "15G");
    EXPECT_EQ(text::memoryOfTotal(24LL << 30), "of 24G");
    // 3 << 29 is one and a half times 1 << 30, hence "1.5G". These smaller figures keep one
    // decimal even when it is zero, as in "8.0G", while 15G and 24G above have none.
    EXPECT_EQ(text::memoryHelp(3LL << 29, 8LL << 30), "1.5G of 8.0G installed");
    EXPECT_EQ(text::pressure(platform::MemoryPressure::normal), "normal");
    EXPECT_EQ(text::pressure(platform::MemoryPressure::warning), "warning");
    EXPECT_EQ(text::pressure(platform::MemoryPressure::critical), "critical");

    platform::SystemReading reading;
    reading.memoryApp = 1 << 30;
    reading.memoryWired = 512 << 20;
    reading.memoryCompressed = 0;
    // The LL matters: 3 << 30 does not fit a 32-bit int, while 1 << 30 still does.
    reading.memoryCached = 3LL << 30;
    // The legend's order is fixed as app, wired, compressed, cached; the checks below go by index,
    // so reordering the rows breaks them. The compressed part is zero here and still keeps its
    // row.
    auto legend = text::memoryLegend(reading);
    // Each part is named for what /proc/meminfo holds in it.
    EXPECT_EQ(legend[0].label, "Anonymous");
    EXPECT_EQ(legend[0].bytes, 1 << 30);
    EXPECT_NE(legend[0].help.indexOf("Active(anon) and Inactive(anon)"), -1);
    EXPECT_EQ(legend[1].label, "Kernel");
    EXPECT_EQ(legend[1].bytes, 512 << 20);
    EXPECT_EQ(legend[2].label, "Zswap");
    EXPECT_NE(legend[2].help.indexOf("zram"), -1);
    EXPECT_EQ(legend[3].label, "Cache");
    EXPECT_EQ(legend[3].bytes, 3LL << 30);
    EXPECT_NE(legend[3].help.indexOf("Active(file) and Inactive(file)"), -1);
    // indexOf gives -1 when the word is absent, so the sum is -2 only if neither the label nor the
    // help holds it. A hit at position 0 in one of them already makes the sum -1.
    for (const auto& row : legend)
        for (const char* foreign : {"Wired", "Compressed", "App "})
            EXPECT_EQ(row.label.indexOf(foreign) + row.help.indexOf(foreign), -2) << foreign;

    struct Written {
        std::optional<std::int64_t> bytes;
        const char* text;
        bool dash;
    };
    // Nothing written and unreadable both show a dash. Written bytes go by powers of 1000, unlike
    // memory: 250,000,000 is "250M", where powers of 1024 would give about 238.
    const Written written[] = {
        {std::nullopt, "—", true},    {0, "—", true}, {999, "999B", false}, {1500, "1.5K", false},
        {250'000'000, "250M", false},
    };
    for (const Written& w : written) {
        EXPECT_EQ(text::processWritten(w.bytes), QString::fromUtf8(w.text));
        // The flag is asked for separately from the text, so the two must agree on every case,
        // zero included.
        EXPECT_EQ(text::processWrittenIsDash(w.bytes), w.dash);
    }
}

TEST(MonitorSort, CasesTitlesAndDetails)
{
    struct Case {
        Key key;
        const char* raw;
        const char* title;
        const char* column;
        const char* detail;
    };
    const Case cases[] = {
        {Key::Written, "written", "Written", "Since launch", "by bytes written since launch"},
        {Key::Cpu, "cpu", "CPU", "CPU", "by cpu"},
        {Key::Memory, "memory", "Memory", "Memory", "by memory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitor::MonitorSort::rawValue(c.key), c.raw);
        // Reading a raw value back must give the key it came from; only the Written key has a
        // column heading that differs from its title.
        EXPECT_EQ(monitor::MonitorSort::fromRawValue(c.raw), c.key);
        EXPECT_EQ(monitor::MonitorSort::title(c.key), c.title);
        EXPECT_EQ(monitor::MonitorSort::columnHeading(c.key), c.column);
        EXPECT_EQ(monitor::MonitorSort::tableDetail(c.key), c.detail);
    }
    // Matching is case-sensitive, and unknown or empty text gives no key instead of a default one.
    EXPECT_EQ(monitor::MonitorSort::fromRawValue("Written"), std::nullopt);
    EXPECT_EQ(monitor::MonitorSort::fromRawValue(""), std::nullopt);
}

std::vector<int> pidsOf(const std::vector<ProcessReading>& rows)
{
    std::vector<int> pids;
    for (const auto& r : rows)
        pids.push_back(r.pid);
    return pids;
}

TEST(MonitorProcessTable, TwelveRowsLargestFirstInAStableOrder)
{
    // 13 processes in the reading's order; 3, 5 and 9 tie on every key.
    std::vector<ProcessReading> processes;
    for (int pid = 1; pid <= 13; ++pid)
        processes.push_back({pid, "p" + std::to_string(pid), static_cast<double>(pid % 4), pid * 1000, pid * 10});
    // The tied values beat all the others, whose highest are 3 for cpu, 13,000 for memory and 130
    // for written. The three therefore lead under every key, and only a stable sort keeps them as
    // 3, 5, 9.
    for (int pid : {3, 5, 9}) {
        processes[pid - 1].cpu = 7;
        processes[pid - 1].memory = 50'000;
        processes[pid - 1].written = 500;
    }
    processes[10].written = 0;            // pid 11 wrote nothing
    processes[11].written = std::nullopt; // pid 12 cannot be read

    struct Case {
        Key key;
        std::vector<int> pids;
    };
    // One process drops out under each key. By written it is 12, as an unknown amount ranks below
    // 11's zero. By cpu, 4, 8 and 12 tie at 0 and the last of them is cut. By memory it is 1, the
    // smallest.
    const Case cases[] = {
        {Key::Written, {3, 5, 9, 13, 10, 8, 7, 6, 4, 2, 1, 11}},
        {Key::Cpu, {3, 5, 9, 7, 11, 2, 6, 10, 1, 13, 4, 8}},
        {Key::Memory, {3, 5, 9, 13, 12, 11, 10, 8, 7, 6, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(monitor::MonitorSort::rawValue(c.key).toStdString());
        EXPECT_EQ(pidsOf(monitor::processTableRows(processes, c.key)), c.pids);
    }
    // Twelve or fewer: all of them.
    processes.resize(5);
    EXPECT_EQ(monitor::processTableRows(processes, Key::Memory).size(), 5u);
    EXPECT_TRUE(monitor::processTableRows({}, Key::Written).empty());
}

TEST(MonitorProcessTable, TheModelRanksAndFormatsItsRows)
{
    std::vector<ProcessReading> processes;
    for (int pid = 1; pid <= 13; ++pid)
        processes.push_back({pid, "name" + std::to_string(pid), 2.5, pid * 1'048'576, std::nullopt});
    // Index 4 is pid 5, the only process with a known amount. It takes the first row, the others
    // follow in reading order as 1, 2, 3, 4, 6 and so on, which puts pid 12 in the last row and
    // cuts 13.
    processes[4].written = 4'000'000;
    monitor::MonitorProcessRows rows;
    // The last argument is the number of samples taken: with 1 the CPU cells are dashes, and
    // showing the same processes again with 2 fills them in.
    rows.show(processes, Key::Written, 1);
    ASSERT_EQ(rows.rowCount(), 12);
    auto cell = [&](int row, int role) { return rows.data(rows.index(row), role); };
    EXPECT_EQ(cell(0, monitor::MonitorProcessRows::PidRole).toInt(), 5);
    EXPECT_EQ(cell(0, monitor::MonitorProcessRows::RankRole).toInt(), 1);
    EXPECT_EQ(cell(0, monitor::MonitorProcessRows::WrittenTextRole).toString(), "4.0M");
    EXPECT_FALSE(cell(0, monitor::MonitorProcessRows::WrittenIsDashRole).toBool());
    EXPECT_EQ(cell(11, monitor::MonitorProcessRows::RankRole).toInt(), 12);
    EXPECT_EQ(cell(11, monitor::MonitorProcessRows::PidRole).toInt(), 12);
    EXPECT_EQ(cell(11, monitor::MonitorProcessRows::WrittenTextRole).toString(), QString::fromUtf8("—"));
    EXPECT_TRUE(cell(11, monitor::MonitorProcessRows::WrittenIsDashRole).toBool());
    EXPECT_EQ(cell(1, monitor::MonitorProcessRows::CpuTextRole).toString(), QString::fromUtf8("—"));
    EXPECT_EQ(cell(1, monitor::MonitorProcessRows::MemoryTextRole).toString(), "1.0M");
    rows.show(processes, Key::Written, 2);
    EXPECT_EQ(cell(1, monitor::MonitorProcessRows::CpuTextRole).toString(), "2.5%");
}

TEST(MonitorGraphs, LinePointsAndScale)
{
    const QSizeF size(120, 48);
    struct Case {
        const char* what;
        QList<double> values;
        QList<QPointF> points;
    };
    // Points are spread evenly over the width, and y is 45 - 42 * value / scale, since 3 px stay
    // free at the top and bottom of the 48. For 5 on a scale of 10 that is 45 - 21 = 24.
    const Case cases[] = {
        {"no values", {}, {}},
        {"one value draws nothing", {5}, {}},
        {"the largest value 3 above the top, 0 3 above the bottom", {0, 10, 5}, {{0, 45}, {60, 3}, {120, 24}}},
        {"zeros lie flat", {0, 0}, {{0, 45}, {120, 45}}},
        {"light loads stay low on a scale of 1", {0.5, 0.25}, {{0, 24}, {120, 34.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scale does not go below 1, so all-zero values do not divide by zero and a load of
        // 0.5 is drawn at half height instead of filling the graph.
        EXPECT_EQ(monitor::graph::linePoints(c.values, monitor::graph::scaleOf(c.values), size), c.points);
    }
    // The fill closes along the bottom edge at 48, not at the line's lowest level of 45, so even a
    // flat line at zero has a 3 px band under it.
    EXPECT_EQ(monitor::graph::fillPolygon({{0, 45}, {120, 3}}, size),
              (QList<QPointF>{{0, 45}, {120, 3}, {120, 48}, {0, 48}}));
    // Two lines share the larger scale; an empty list adds nothing to it.
    EXPECT_EQ(monitor::graph::scaleOf({2, 4}, {8}), 8.0);
    EXPECT_EQ(monitor::graph::scaleOf({}, {0.2}), 1.0);
    // The scale is passed in and may exceed the list's own largest value: 4 on a scale of 8 at
    // height 44 gives 41 - 38 / 2 = 22.
    EXPECT_EQ(monitor::graph::linePoints({0, 4}, 8, QSizeF(100, 44)), (QList<QPointF>{{0, 41}, {100, 22}}));
}

TEST(MonitorGraphs, Bars)
{
    const QSizeF size(120, 48);
    struct Case {
        const char* what;
        QList<double> values;
        QList<QRectF> bars;
    };
    // Each value gets an equal slot, and its bar leaves 1.5 px free on both sides. Two values in
    // 120 px have slots of 60 and bars 57 wide. The largest value is 44 high, 4 less than the
    // graph, so 5 beside 10 is 22 high with its top at 26.
    const Case cases[] = {
        {"no values", {}, {}},
        {"one value fills the width less 3", {7}, {QRectF(1.5, 4, 117, 44)}},
        {"zeros are 2 high", {0, 0, 0}, {QRectF(1.5, 46, 37, 2), QRectF(41.5, 46, 37, 2), QRectF(81.5, 46, 37, 2)}},
        {"scaled to the largest", {10, 5}, {QRectF(1.5, 4, 57, 44), QRectF(61.5, 26, 57, 22)}},
        {"narrow slots keep 2 px", QList<double>(60, 1.0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QRectF> bars = monitor::graph::barRects(c.values, size);
        // Sixty slots are 2 px wide, and taking 3 off would leave -1, so the width is held at 2.
        // The case's empty bar list is not compared; the second bar is checked instead, starting
        // at one slot plus 1.5.
        if (c.values.size() == 60) {
            ASSERT_EQ(bars.size(), 60);
            EXPECT_EQ(bars[1].width(), 2.0);
            EXPECT_EQ(bars[1].left(), 2 + 1.5);
        } else {
            EXPECT_EQ(bars, c.bars);
        }
    }
}

} // namespace
} // namespace corvalinth::testing
