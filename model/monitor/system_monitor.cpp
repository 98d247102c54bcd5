#include "model/monitor/system_monitor.h"

#include "model/monitor/machine_summary.h"
#include "platform/system_sampler.h"

#include <QMetaObject>
#include <QPointer>

namespace corvalinth::model {

namespace {

template <typename List>
void appendTrimmed(List& history, typename List::value_type value)
{
    history.push_back(value);
    while (history.size() > static_cast<decltype(history.size())>(SystemMonitor::kHistoryLength))
        history.erase(history.begin());
}

QList<double> asDoubles(const std::vector<std::int64_t>& values)
{
    QList<double> out;
    out.reserve(static_cast<qsizetype>(values.size()));
    for (std::int64_t v : values)
        out.append(static_cast<double>(v));
    return out;
}

} // namespace

SystemMonitor::SystemMonitor(QObject* parent) : SystemMonitor(QString(), parent) {}

SystemMonitor::SystemMonitor(const QString& root, QObject* parent)
    : QObject(parent), root_(root), sampler_(std::make_unique<platform::SystemSampler>(root.toStdString()))
{
    thread_.setObjectName(QStringLiteral("system monitor"));
    worker_ = new QObject;
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);

    // A steady interval on the monotonic clock; a tick while the previous
    // sample is still being taken is skipped rather than queued.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (samplesOut_ == 0)
            requestSample(false);
    });
}

SystemMonitor::~SystemMonitor()
{
    timer_.stop();
    if (thread_.isRunning()) {
        thread_.quit();
        thread_.wait(); // the worker goes with the thread's end
    } else {
        delete worker_; // never handed to the sampling thread
    }
}

QList<double> SystemMonitor::writeHistoryValues() const
{
    return asDoubles(writeHistory_);
}
QList<double> SystemMonitor::downHistoryValues() const
{
    return asDoubles(downHistory_);
}
QList<double> SystemMonitor::upHistoryValues() const
{
    return asDoubles(upHistory_);
}

void SystemMonitor::start(int intervalMilliseconds)
{
    if (timer_.isActive())
        return;
    // The sampling thread starts with the first run, so a monitor nobody
    // watches costs nothing.
    if (!thread_.isRunning()) {
        worker_->moveToThread(&thread_);
        thread_.start(QThread::LowPriority);
    }
    ++run_;
    samplesTaken_ = 0;
    emit samplesTakenChanged();
    timer_.start(intervalMilliseconds > 0 ? intervalMilliseconds : kDefaultIntervalMilliseconds);
    emit samplingChanged();
    requestSample(true);
}

void SystemMonitor::stop()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    ++run_;
    emit samplingChanged();
}

void SystemMonitor::requestSample(bool newRun)
{
    ++samplesOut_;
    std::uint64_t run = run_;
    platform::SystemSampler* sampler = sampler_.get();
    std::string root = root_.toStdString();
    QPointer<SystemMonitor> self(this);
    // The sampler is touched only on the worker thread, one job at a time.
    // The monitor outlives the worker (its destructor joins the thread), so
    // `sampler` is valid for every job that runs.
    QMetaObject::invokeMethod(
        worker_,
        [self, sampler, run, newRun, root, hook = sampleHook_] {
            if (hook)
                hook();
            if (newRun)
                sampler->reset();
            platform::SystemReading reading = sampler->sample();
            QString summary = QString::fromStdString(model::machineSummary(root, reading.memoryTotal));
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, run, reading = std::move(reading), summary = std::move(summary)]() mutable {
                    if (self)
                        self->publish(run, std::move(reading), std::move(summary));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void SystemMonitor::publish(std::uint64_t run, platform::SystemReading reading, QString summary)
{
    --samplesOut_;
    if (run != run_)
        return; // taken for a run that has since stopped

    if (summary != machineSummary_) {
        machineSummary_ = summary;
        emit machineSummaryChanged();
    }

    double load = reading.cpuUser + reading.cpuSystem;
    std::int64_t written = reading.diskWritten;
    std::int64_t down = reading.networkDown;
    std::int64_t up = reading.networkUp;
    MonitorReading next(std::move(reading));
    if (!(next == reading_)) {
        reading_ = std::move(next);
        emit readingChanged();
    }

    ++samplesTaken_;
    emit samplesTakenChanged();

    appendTrimmed(cpuHistory_, load);
    appendTrimmed(writeHistory_, written);
    appendTrimmed(downHistory_, down);
    appendTrimmed(upHistory_, up);
    emit historiesChanged();
    emit sampled();
}

} // namespace corvalinth::model
