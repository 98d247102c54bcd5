/*
 * Adapts a system monitor's readings to the properties a screen binds to. Signals from the monitor
 * lead to refresh, which refills the process rows and then emits textsChanged, and the getters
 * format the current reading on demand through the text functions. The monitor is held by a
 * QPointer and may be absent, in which case an empty reading and a sample count of 0 stand in.
 * Sampling is started and stopped here as the monitor or the active flag changes.
 */
#include "monitor_screen_state.h"

#include "kit/theme/theme.h"
#include "monitor_texts.h"

#include <QVariantMap>

namespace corvalinth::screens::understand::monitor {

namespace {
const platform::SystemReading kEmptyReading;
}

MonitorScreenState::MonitorScreenState(QObject* parent) : QObject(parent)
{
    // pressureTint takes its colour from the theme, so a new look must make bindings read it again
    // even when no reading has changed.
    connect(kit::Theme::instance(), &kit::Theme::lookChanged, this, &MonitorScreenState::textsChanged);
}

MonitorScreenState::~MonitorScreenState()
{
    // A screen that goes away while shown stops the sampling it started.
    if (active_ && monitor_)
        monitor_->stop();
}

void MonitorScreenState::setMonitor(model::SystemMonitor* monitor)
{
    if (monitor == monitor_)
        return;
    if (monitor_) {
        // Disconnected before the stop, so the old monitor's last signals no longer reach this
        // object. It is stopped only if this screen was active and had started it.
        disconnect(monitor_, nullptr, this, nullptr);
        if (active_)
            monitor_->stop();
    }
    monitor_ = monitor;
    // Runs before monitorChanged, so listeners already find rows that match the new monitor, or
    // empty ones when it is null.
    followMonitor();
    emit monitorChanged();
}

// Connects before starting, so a signal sent during start() is not missed. The refresh at the end
// also runs without a monitor, which clears the rows of the previous one.
void MonitorScreenState::followMonitor()
{
    if (monitor_) {
        connect(monitor_, &model::SystemMonitor::readingChanged, this, &MonitorScreenState::refresh);
        connect(monitor_, &model::SystemMonitor::samplesTakenChanged, this, &MonitorScreenState::refresh);
        connect(monitor_, &model::SystemMonitor::samplingChanged, this, &MonitorScreenState::refresh);
        if (active_)
            monitor_->start(model::SystemMonitor::kDefaultIntervalMilliseconds);
    }
    refresh();
}

void MonitorScreenState::setActive(bool active)
{
    // A repeated value must not get through, or the monitor would receive a second start or stop
    // for a single change.
    if (active == active_)
        return;
    active_ = active;
    if (monitor_) {
        if (active_)
            monitor_->start(model::SystemMonitor::kDefaultIntervalMilliseconds);
        else
            monitor_->stop();
    }
    emit activeChanged();
}

void MonitorScreenState::setSort(int sort)
{
    // The round trip through rawValue rejects numbers that name no key: 3 has no case there,
    // yields an empty text, and fromRawValue finds nothing.
    auto key = static_cast<MonitorSort::Key>(sort);
    if (sort == sort_ || !MonitorSort::fromRawValue(MonitorSort::rawValue(key)))
        return;
    sort_ = sort;
    // Sent before refresh, so a listener here sees the new sort while rows_ is still in the old
    // order; textsChanged follows once the rows are sorted.
    emit sortChanged();
    refresh();
}

QStringList MonitorScreenState::sortTitles() const
{
    QStringList titles;
    for (MonitorSort::Key key : MonitorSort::kAll)
        titles.append(MonitorSort::title(key));
    return titles;
}

const platform::SystemReading& MonitorScreenState::reading() const
{
    return monitor_ ? monitor_->systemReading() : kEmptyReading;
}

int MonitorScreenState::samplesTaken() const
{
    return monitor_ ? monitor_->samplesTaken() : 0;
}

void MonitorScreenState::refresh()
{
    // The rows come first because rowItems and showSampling read rows_ when textsChanged arrives.
    rows_.show(reading().processes, static_cast<MonitorSort::Key>(sort_), samplesTaken());
    emit textsChanged();
}

QString MonitorScreenState::readableCount() const
{
    return text::readableCount(reading().processesVisible, reading().processesTotal);
}
QString MonitorScreenState::readableCountHelp() const
{
    return QString::fromUtf8(text::kReadableCountHelp);
}
bool MonitorScreenState::sampling() const
{
    return monitor_ && monitor_->isSampling();
}
QString MonitorScreenState::samplingStatus() const
{
    return text::samplingStatus(sampling());
}

QString MonitorScreenState::cpuFigure() const
{
    return text::load(reading().cpuUser + reading().cpuSystem, samplesTaken());
}
QString MonitorScreenState::cpuUser() const
{
    return text::load(reading().cpuUser, samplesTaken());
}
QString MonitorScreenState::cpuSystem() const
{
    return text::load(reading().cpuSystem, samplesTaken());
}

QString MonitorScreenState::memoryUsed() const
{
    return text::memorySize(reading().memoryUsed);
}
QString MonitorScreenState::memoryOfTotal() const
{
    return text::memoryOfTotal(reading().memoryTotal);
}
QString MonitorScreenState::memoryHelp() const
{
    return text::memoryHelp(reading().memoryUsed, reading().memoryTotal);
}
QString MonitorScreenState::pressure() const
{
    return text::pressure(reading().memoryPressure);
}
QColor MonitorScreenState::pressureTint() const
{
    const kit::Theme* theme = kit::Theme::instance();
    switch (reading().memoryPressure) {
    case platform::MemoryPressure::critical: return theme->danger();
    case platform::MemoryPressure::warning: return theme->warning();
    case platform::MemoryPressure::normal: break;
    }
    // Reached for normal pressure and for a level outside the listed cases.
    return theme->safe();
}

QString MonitorScreenState::pressureHelp() const
{
    return QString::fromUtf8(text::kPressureHelp);
}

// Packs each legend row into a map for QML. The byte count goes over as a double, the number type
// of QML scripts, which is exact up to 2^53.
QVariantList MonitorScreenState::memoryLegend() const
{
    QVariantList rows;
    for (const auto& row : text::memoryLegend(reading()))
        rows.append(QVariantMap{{QStringLiteral("label"), row.label},
                                {QStringLiteral("bytes"), static_cast<double>(row.bytes)},
                                {QStringLiteral("text"), text::memorySize(row.bytes)},
                                {QStringLiteral("help"), row.help}});
    return rows;
}

// Walks the same legend as memoryLegend, so entry i here describes row i there.
QStringList MonitorScreenState::memoryBarHelp() const
{
    QStringList help;
    for (const auto& row : text::memoryLegend(reading()))
        help.append(text::splitPartHelp(row.label, row.bytes));
    return help;
}

QString MonitorScreenState::diskFigure() const
{
    return text::rate(reading().diskWritten, samplesTaken());
}
QString MonitorScreenState::networkDown() const
{
    return text::rate(reading().networkDown, samplesTaken());
}
QString MonitorScreenState::networkUp() const
{
    return text::rate(reading().networkUp, samplesTaken());
}

// Copies the model's rows into maps keyed by role name, so a role added to the model shows up here
// without a change. The whole list is rebuilt on each read.
QVariantList MonitorScreenState::rowItems() const
{
    QVariantList items;
    const QHash<int, QByteArray> roles = rows_.roleNames();
    for (int row = 0; row < rows_.count(); ++row) {
        QVariantMap item;
        for (auto it = roles.begin(); it != roles.end(); ++it)
            item.insert(QString::fromLatin1(it.value()), rows_.data(rows_.index(row), it.key()));
        items.append(item);
    }
    return items;
}

int MonitorScreenState::meterColumns(double rowWidth)
{
    // Four cards have three gaps between them. A width of 854 leaves (854 - 54) / 4 = 200, just
    // enough for four; 853 leaves 199.75 and gives two.
    const double fourAcross = (rowWidth - 3 * kMeterCardSpacing) / 4;
    return fourAcross >= kMeterCardMinimumWidth ? 4 : 2;
}

QString MonitorScreenState::tableDetail() const
{
    return MonitorSort::tableDetail(static_cast<MonitorSort::Key>(sort_));
}

} // namespace corvalinth::screens::understand::monitor
