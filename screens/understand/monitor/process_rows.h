#pragma once

#include "monitor_sort.h"
#include "platform/system_reading.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::screens::understand::monitor {

// How many processes the table shows at most.
inline constexpr std::size_t kProcessTableRows = 12;

// The table's rows: the processes sorted by `key`, largest first, cut to
// `limit`. Equal keys keep the reading's order. A process whose writes
// cannot be read sorts below one that wrote nothing.
std::vector<platform::ProcessReading> processTableRows(const std::vector<platform::ProcessReading>& processes,
                                                       MonitorSort::Key key, std::size_t limit = kProcessTableRows);

// The process table as QML shows it, rebuilt from the reading on every
// sample and on every change of the sort.
class MonitorProcessRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the monitor screen's state")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PidRole = Qt::UserRole + 1,
        RankRole,
        NameRole,
        CpuTextRole,
        MemoryTextRole,
        WrittenTextRole,
        WrittenIsDashRole,
    };

    explicit MonitorProcessRows(QObject* parent = nullptr);

    void show(const std::vector<platform::ProcessReading>& processes, MonitorSort::Key key, int samplesTaken);
    const std::vector<platform::ProcessReading>& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<platform::ProcessReading> rows_;
    int samplesTaken_ = 0;
};

} // namespace corvalinth::screens::understand::monitor
