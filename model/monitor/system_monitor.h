#pragma once

#include "model/monitor/monitor_reading.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace corvalinth::platform {
class SystemSampler;
}

namespace corvalinth::model {

// Samples the machine while someone watches: CPU, memory and its pressure,
// network, disk writes and the busiest processes, with short histories for
// the graphs. Samples are taken on a thread of the monitor's own and
// published here, on the thread the monitor lives on (the GUI thread).
class SystemMonitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell owns the one system monitor: read it as Shell.monitor")
    Q_PROPERTY(corvalinth::model::MonitorReading reading READ reading NOTIFY readingChanged)
    Q_PROPERTY(QList<double> cpuHistory READ cpuHistory NOTIFY historiesChanged)
    Q_PROPERTY(QList<double> writeHistory READ writeHistoryValues NOTIFY historiesChanged)
    Q_PROPERTY(QList<double> downHistory READ downHistoryValues NOTIFY historiesChanged)
    Q_PROPERTY(QList<double> upHistory READ upHistoryValues NOTIFY historiesChanged)
    Q_PROPERTY(int samplesTaken READ samplesTaken NOTIFY samplesTakenChanged)
    Q_PROPERTY(bool sampling READ isSampling NOTIFY samplingChanged)
    Q_PROPERTY(QString machineSummary READ machineSummary NOTIFY machineSummaryChanged)

public:
    // How many recent values each history keeps.
    static constexpr int kHistoryLength = 13;
    static constexpr int kDefaultIntervalMilliseconds = 2000;

    explicit SystemMonitor(QObject* parent = nullptr);
    // Reads the system copied below `root` instead of the running one.
    explicit SystemMonitor(const QString& root, QObject* parent = nullptr);
    ~SystemMonitor() override;

    const MonitorReading& reading() const { return reading_; }
    const platform::SystemReading& systemReading() const { return reading_.data(); }
    const QList<double>& cpuHistory() const { return cpuHistory_; }
    const std::vector<std::int64_t>& writeHistory() const { return writeHistory_; }
    const std::vector<std::int64_t>& downHistory() const { return downHistory_; }
    const std::vector<std::int64_t>& upHistory() const { return upHistory_; }
    QList<double> writeHistoryValues() const;
    QList<double> downHistoryValues() const;
    QList<double> upHistoryValues() const;
    int samplesTaken() const { return samplesTaken_; }
    bool isSampling() const { return timer_.isActive(); }
    QString machineSummary() const { return machineSummary_; }

    // Starts sampling: the previous values are forgotten, a first sample is
    // taken at once and then one every interval. Does nothing while sampling.
    Q_INVOKABLE void start(int intervalMilliseconds = kDefaultIntervalMilliseconds);
    // Stops sampling; a sample still being taken is dropped. The histories
    // and the last reading stay for the next start.
    Q_INVOKABLE void stop();

    // Test hook: called on the sampling thread before each sample is taken
    // (tests hold one back to see what the ticks do meanwhile).
    void setSampleHookForTesting(std::function<void()> hook) { sampleHook_ = std::move(hook); }

signals:
    void readingChanged();
    void historiesChanged();
    void samplesTakenChanged();
    void samplingChanged();
    void machineSummaryChanged();
    // After every published sample.
    void sampled();

private:
    void requestSample(bool newRun);
    void publish(std::uint64_t run, platform::SystemReading reading, QString summary);

    QString root_;
    QThread thread_;
    QObject* worker_ = nullptr; // moves to thread_ at the first start; the sampler is used only there
    std::unique_ptr<platform::SystemSampler> sampler_;
    QTimer timer_;
    std::uint64_t run_ = 0; // raised by start and stop; older samples are dropped
    int samplesOut_ = 0;    // asked for and not yet back
    std::function<void()> sampleHook_;

    MonitorReading reading_;
    QList<double> cpuHistory_;
    std::vector<std::int64_t> writeHistory_;
    std::vector<std::int64_t> downHistory_;
    std::vector<std::int64_t> upHistory_;
    int samplesTaken_ = 0;
    QString machineSummary_;
};

} // namespace corvalinth::model
