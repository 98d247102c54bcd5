/*
 * Turns a sample of process readings into a short sorted table and serves it to QML through a Qt
 * list model. show() sorts and cuts the readings, then sends the lightest notification that still
 * fits: none, a data change or a full reset. The kept rows hold raw figures; data() formats them
 * on request using the sample count stored beside them, so both must be replaced before views are
 * told.
 */
#include "process_rows.h"

#include "monitor_texts.h"

#include <algorithm>
#include <numeric>

namespace corvalinth::screens::understand::monitor {

std::vector<platform::ProcessReading> processTableRows(const std::vector<platform::ProcessReading>& processes,
                                                       MonitorSort::Key key, std::size_t limit)
{
    auto value = [key](const platform::ProcessReading& p) -> double {
        switch (key) {
        case MonitorSort::Written: return p.written ? static_cast<double>(*p.written) : -1.0;
        case MonitorSort::Cpu: return p.cpu;
        case MonitorSort::Memory: return static_cast<double>(p.memory);
        }
        return 0;
    };
    std::vector<platform::ProcessReading> rows = processes;
    // Strict greater-than puts the largest first and leaves equal values equivalent, so the stable
    // sort keeps their order; >= would break the ordering the sort requires.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return value(a) > value(b); });
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

MonitorProcessRows::MonitorProcessRows(QObject* parent) : QAbstractListModel(parent) {}

void MonitorProcessRows::show(const std::vector<platform::ProcessReading>& processes, MonitorSort::Key key,
                              int samplesTaken)
{
    std::vector<platform::ProcessReading> rows = processTableRows(processes, key);
    // The sample count matters even when the readings are identical, because the CPU text depends
    // on it: the second sample turns the dash into a figure.
    if (rows == rows_ && samplesTaken == samplesTaken_)
        return;
    int before = count();
    // Rows keep their places where the same count comes back, so a view does
    // not rebuild its delegates every two seconds.
    if (rows.size() == rows_.size()) {
        rows_ = std::move(rows);
        samplesTaken_ = samplesTaken;
        // An empty table has no last row; index(count() - 1) would ask for row -1.
        if (!rows_.empty())
            emit dataChanged(index(0), index(count() - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    samplesTaken_ = samplesTaken;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int MonitorProcessRows::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant MonitorProcessRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const platform::ProcessReading& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PidRole: return row.pid;
    case RankRole: return index.row() + 1;
    case NameRole: return QString::fromStdString(row.name);
    case CpuTextRole: return text::processCpu(row.cpu, samplesTaken_);
    case MemoryTextRole: return text::processMemory(row.memory);
    case WrittenTextRole: return text::processWritten(row.written);
    case WrittenIsDashRole: return text::processWrittenIsDash(row.written);
    default: return {};
    }
}

QHash<int, QByteArray> MonitorProcessRows::roleNames() const
{
    return {{PidRole, "pid"},
            {RankRole, "rank"},
            {NameRole, "name"},
            {CpuTextRole, "cpuText"},
            {MemoryTextRole, "memoryText"},
            {WrittenTextRole, "writtenText"},
            {WrittenIsDashRole, "writtenIsDash"}};
}

} // namespace corvalinth::screens::understand::monitor
