#pragma once

#include "model/monitor/system_monitor.h"
#include "monitor_sort.h"
#include "process_rows.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::understand::monitor {

// What the system monitor screen shows, worked out from the monitor: every
// text of the header, the cards and the table, and the table's rows. While
// `active`, the monitor samples every 2 seconds; leaving stops it.
class MonitorScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvalinth::model::SystemMonitor* monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles CONSTANT)
    Q_PROPERTY(corvalinth::screens::understand::monitor::MonitorProcessRows* rows READ rows CONSTANT)
    // The same rows as plain records (pid, rank, name, cpuText, memoryText,
    // writtenText, writtenIsDash) for views that take a list.
    Q_PROPERTY(QVariantList rowItems READ rowItems NOTIFY textsChanged)

    Q_PROPERTY(QString readableCount READ readableCount NOTIFY textsChanged)
    Q_PROPERTY(QString readableCountHelp READ readableCountHelp CONSTANT)
    Q_PROPERTY(QString samplingStatus READ samplingStatus NOTIFY textsChanged)
    Q_PROPERTY(bool sampling READ sampling NOTIFY textsChanged)

    Q_PROPERTY(QString cpuFigure READ cpuFigure NOTIFY textsChanged)
    Q_PROPERTY(QString cpuUser READ cpuUser NOTIFY textsChanged)
    Q_PROPERTY(QString cpuSystem READ cpuSystem NOTIFY textsChanged)

    Q_PROPERTY(QString memoryUsed READ memoryUsed NOTIFY textsChanged)
    Q_PROPERTY(QString memoryOfTotal READ memoryOfTotal NOTIFY textsChanged)
    Q_PROPERTY(QString memoryHelp READ memoryHelp NOTIFY textsChanged)
    Q_PROPERTY(QString pressure READ pressure NOTIFY textsChanged)
    Q_PROPERTY(QString pressureHelp READ pressureHelp CONSTANT)
    // The pill's tint: safe, warning or danger of the theme.
    Q_PROPERTY(QColor pressureTint READ pressureTint NOTIFY textsChanged)
    // Four rows (Anonymous, Kernel, Zswap, Cache): label, bytes, text, help.
    Q_PROPERTY(QVariantList memoryLegend READ memoryLegend NOTIFY textsChanged)

    // The memory bar's part tooltips: "App · 1.2 GB".
    Q_PROPERTY(QStringList memoryBarHelp READ memoryBarHelp NOTIFY textsChanged)
    Q_PROPERTY(QString diskFigure READ diskFigure NOTIFY textsChanged)
    Q_PROPERTY(QString networkDown READ networkDown NOTIFY textsChanged)
    Q_PROPERTY(QString networkUp READ networkUp NOTIFY textsChanged)

    Q_PROPERTY(QString tableDetail READ tableDetail NOTIFY sortChanged)
    Q_PROPERTY(bool showSampling READ showSampling NOTIFY textsChanged)

public:
    explicit MonitorScreenState(QObject* parent = nullptr);
    ~MonitorScreenState() override;

    model::SystemMonitor* monitor() const { return monitor_; }
    void setMonitor(model::SystemMonitor* monitor);
    bool active() const { return active_; }
    void setActive(bool active);
    int sort() const { return sort_; }
    void setSort(int sort);
    QStringList sortTitles() const;
    MonitorProcessRows* rows() { return &rows_; }
    QVariantList rowItems() const;

    QString readableCount() const;
    QString readableCountHelp() const;
    QString samplingStatus() const;
    bool sampling() const;
    QString cpuFigure() const;
    QString cpuUser() const;
    QString cpuSystem() const;
    QString memoryUsed() const;
    QString memoryOfTotal() const;
    QString memoryHelp() const;
    QString pressure() const;
    QString pressureHelp() const;
    QColor pressureTint() const;
    QVariantList memoryLegend() const;
    QStringList memoryBarHelp() const;
    QString diskFigure() const;
    QString networkDown() const;
    QString networkUp() const;
    QString tableDetail() const;

    // The narrowest a meter card may be before its figures would be cut.
    static constexpr double kMeterCardMinimumWidth = 200;
    static constexpr double kMeterCardSpacing = 18;
    // The meter cards share one row of four when each gets its minimum width
    // in `rowWidth`, else they stand two by two.
    Q_INVOKABLE static int meterColumns(double rowWidth);
    // The process table's heading of the column sorted by `key`.
    Q_INVOKABLE static QString columnHeading(int key)
    {
        return MonitorSort::columnHeading(static_cast<MonitorSort::Key>(key));
    }
    bool showSampling() const { return rows_.count() == 0; }

signals:
    void monitorChanged();
    void activeChanged();
    void sortChanged();
    void textsChanged();

private:
    const platform::SystemReading& reading() const;
    int samplesTaken() const;
    void refresh();
    void followMonitor();

    QPointer<model::SystemMonitor> monitor_;
    bool active_ = false;
    int sort_ = MonitorSort::Written;
    MonitorProcessRows rows_;
};

} // namespace corvalinth::screens::understand::monitor
