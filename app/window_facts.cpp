/*
 * Answers QML's property reads by working each value out from the model at that moment; no result
 * is stored here. The constructor ties the model's signals, those of the objects it exposes and
 * the monitor's to changed(), which makes QML read its bindings again. The getters gather plain
 * values and hand them to free functions such as paneSubtitle, paneBadge, volumeFigures and
 * toolbarAction, which choose the words. Pane names are looked up in kPanes, whose order also
 * gives each pane its number.
 */
#include "app/window_facts.h"

#include "app/pane_catalogue.h"
#include "app/pane_subtitle.h"
#include "app/sidebar_rules.h"
#include "app/toolbar_action.h"
#include "app/volume_figures.h"
#include "app/shell.h"
#include "model/app_model.h"
#include "model/monitor/system_monitor.h"
#include "model/reclaim/reclaimable.h"
#include "platform/xdg_paths.h"
#include "storage/tree/map_filter.h"
#include "storage/format/size_format.h"

#include <QDateTime>
#include <QJSEngine>
#include <QQmlEngine>
#include <QMetaMethod>
#include <QMetaProperty>

#include <vector>

namespace corvalinth::app {

namespace {
// A string_view need not end in a zero byte, so its length is passed along.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// Reduces the model's state to the plain enum that the text rules take. Any kind without a case
// here counts as idle.
MeasureState measureState(const model::ScanState& state)
{
    switch (state.kind()) {
    case model::ScanState::Scanning: return MeasureState::scanning;
    case model::ScanState::Done: return MeasureState::done;
    case model::ScanState::Failed: return MeasureState::failed;
    default: return MeasureState::idle;
    }
}

// "value" is the pane's index in kPanes, the same number that paneValue returns and paneRaw
// accepts.
QVariantMap paneMap(const PaneEntry& entry, int position)
{
    return {{"raw", text(entry.raw)},
            {"title", text(entry.title)},
            {"symbol", text(entry.symbol)},
            {"value", position},
            {"help", text(railHelp(std::string(entry.title), position))}};
}

// Searches kPanes from the front and returns a pointer into the table, or null for an unknown
// name. `position` is written only on a match, so a caller can preset its own answer for "not
// found".
const PaneEntry* entryOf(std::string_view raw, int* position = nullptr)
{
    for (std::size_t i = 0; i < kPanes.size(); ++i) {
        if (kPanes[i].raw == raw) {
            if (position)
                *position = int(i);
            return &kPanes[i];
        }
    }
    return nullptr;
}

// Keeps the order of `raws`, but "value" stays the index in the whole of kPanes, not in the
// section. A name that has no entry in kPanes is left out.
template <std::size_t N>
QVariantList section(const std::array<std::string_view, N>& raws)
{
    QVariantList list;
    for (std::string_view raw : raws) {
        int position = 0;
        if (const PaneEntry* entry = entryOf(raw, &position))
            list.append(paneMap(*entry, position));
    }
    return list;
}
} // namespace

WindowFacts* WindowFacts::create(QQmlEngine* engine, QJSEngine*)
{
    // One per engine (QML asks once), describing the application's model.
    Shell* shell = Shell::create(engine, nullptr);
    // The model is dereferenced here, so it must exist before QML first asks for this singleton.
    // Without a shell the monitor is null, which the constructor and subtitle() allow for.
    auto* facts = new WindowFacts(*model::AppModel::instance(), shell ? shell->monitor() : nullptr,
                                  static_cast<QObject*>(engine));
    // The engine is already the QObject parent and deletes the object with itself; C++ ownership
    // keeps QML's garbage collector from claiming it too.
    QJSEngine::setObjectOwnership(facts, QJSEngine::CppOwnership);
    return facts;
}

// Keeps a reference to the model and a plain pointer to the monitor, owning neither, so both must
// outlive this object or at least its last property read.
WindowFacts::WindowFacts(model::AppModel& model, const model::SystemMonitor* monitor, QObject* parent)
    : QObject(parent), model_(model), monitor_(monitor)
{
    if (monitor_) {
        connect(monitor_, &model::SystemMonitor::readingChanged, this, &WindowFacts::changed);
        connect(monitor_, &model::SystemMonitor::samplesTakenChanged, this, &WindowFacts::changed);
    }
    // Every change signal of the model and of the objects it owns (the
    // settings, each concern) can move a text here; recomputing is cheap next
    // to drawing the frame.
    const QMetaMethod relay = metaObject()->method(metaObject()->indexOfSignal("changed()"));
    std::vector<const QObject*> sources{&model};
    const QMetaObject* modelMeta = model.metaObject();
    // Starting at propertyOffset() skips the properties inherited from base classes.
    for (int i = modelMeta->propertyOffset(); i < modelMeta->propertyCount(); ++i) {
        const QMetaProperty property = modelMeta->property(i);
        // A constant property keeps its pointer, so connecting once is enough. An object that the
        // model exposes through a property not marked CONSTANT is not followed, and its changes
        // would not refresh the texts; null pointers are skipped.
        if (property.isConstant() && (property.metaType().flags() & QMetaType::PointerToQObject))
            if (const QObject* owned = property.read(&model).value<QObject*>())
                sources.push_back(owned);
    }
    for (const QObject* source : sources) {
        const QMetaObject* meta = source->metaObject();
        // methodOffset() leaves out inherited signals, among them QObject's destroyed and
        // objectNameChanged.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Signals with parameters are not relayed. A new model signal that should refresh the
            // frame must take none, or be connected by hand as the monitor's are.
            if (method.methodType() == QMetaMethod::Signal && method.parameterCount() == 0)
                connect(source, method, this, relay);
        }
    }
    connect(&model, &model::AppModel::paneChanged, this, &WindowFacts::paneChanged);
}

QVariantList WindowFacts::panes() const
{
    QVariantList list;
    for (std::size_t i = 0; i < kPanes.size(); ++i)
        list.append(paneMap(kPanes[i], int(i)));
    return list;
}

QVariantList WindowFacts::understandPanes() const
{
    return section(kUnderstandPanes);
}
QVariantList WindowFacts::cleanUpPanes() const
{
    return section(kCleanUpPanes);
}

QVariantList WindowFacts::lenses() const
{
    QVariantList list;
    for (MapFilter filter : allMapFilters)
        list.append(QVariantMap{
            {"raw", text(rawValue(filter))}, {"label", text(label(filter))}, {"symbol", text(symbolName(filter))}});
    return list;
}

int WindowFacts::paneValue(const QString& raw) const
{
    // entryOf leaves this untouched for an unknown name, which makes -1 the answer.
    int position = -1;
    entryOf(raw.toStdString(), &position);
    return position;
}

// The inverse of paneValue. A number outside the table gives an empty string, so the -1 of an
// unknown name comes back as no name.
QString WindowFacts::paneRaw(int value) const
{
    return value >= 0 && value < int(kPanes.size()) ? text(kPanes[std::size_t(value)].raw) : QString();
}

QString WindowFacts::pane() const
{
    return text(model::Pane::rawValue(model_.pane()));
}

QString WindowFacts::title() const
{
    const PaneEntry* entry = entryOf(model::Pane::rawValue(model_.pane()));
    return entry ? text(entry->title) : QString();
}

QString WindowFacts::symbol() const
{
    const PaneEntry* entry = entryOf(model::Pane::rawValue(model_.pane()));
    return entry ? text(entry->symbol) : QString();
}

bool WindowFacts::scanning() const
{
    return model_.scanState().isScanning();
}

// Fills in the facts of all panes, whichever is shown, and leaves the choice to paneSubtitle. The
// struct is new at each call, so a fact skipped below keeps its default.
QString WindowFacts::subtitle() const
{
    SubtitleFacts f;
    f.pane = std::string(model::Pane::rawValue(model_.pane()));
    // The clock is read when the binding runs. No timer here moves it on, so the text keeps its
    // last time until the next changed().
    f.now = QDateTime::currentSecsSinceEpoch();
    f.scanState = measureState(model_.scanState());
    f.scanningPath = model_.scanRootPath();
    f.home = platform::homeFolder();
    const model::NodeRef& root = model_.root();
    // An empty tree has no root to ask, so size and file count are read only behind this check.
    f.hasTree = !root.isNull();
    if (f.hasTree) {
        f.rootSize = root.size();
        f.rootFileCount = root.storedFileCount();
    }
    // An invalid date would give no usable number of seconds; leaving the field alone marks that
    // nothing was restored. The unit matches `now`.
    if (model_.restoredFrom().isValid())
        f.restoredFrom = model_.restoredFrom().toSecsSinceEpoch();
    f.restoredIsPartial = model_.restoredIsPartial();
    f.restoredItemCount = model_.restoredItemCount();
    // Taken once, so that the safe part and the total come from the same computation.
    const model::Reclaimable reclaimable = model_.reclaimable();
    f.reclaimableSafe = reclaimable.safe();
    f.reclaimableTotal = reclaimable.total();
    if (monitor_) {
        const platform::SystemReading& reading = monitor_->systemReading();
        f.monitorSamples = monitor_->samplesTaken();
        f.cpuUser = reading.cpuUser;
        f.cpuSystem = reading.cpuSystem;
        f.memoryUsed = reading.memoryUsed;
        f.diskWritten = reading.diskWritten;
    }
    f.duplicateState = measureState(model_.duplicates().state());
    f.duplicatesCompared = model_.duplicates().progress().total;
    f.duplicateMinimumSize = model_.duplicates().minimumSize(); // the result's, not the setting's
    f.junkState = measureState(model_.junk().state());
    f.junkFindings = std::int64_t(model_.junk().results().findings.size());
    f.junkNodeModules = std::int64_t(model_.junk().results().nodeModules.size());
    f.junkCandidates = std::int64_t(model_.junk().results().candidates.size());
    f.appsState = measureState(model_.apps().state());
    f.appCount = std::int64_t(model_.apps().installed().size());
    // Added up anew at each read, at a cost that grows with the number of installed applications.
    for (const InstalledApp& app : model_.apps().installed())
        f.appsTotalBytes += app.totalBytes();
    return text(paneSubtitle(f));
}

QVariantMap WindowFacts::badges() const
{
    BadgeFacts facts;
    facts.duplicateState = measureState(model_.duplicates().state());
    facts.duplicateGroups = std::int64_t(model_.duplicates().groups().size());
    facts.appsState = measureState(model_.apps().state());
    facts.leftovers = std::int64_t(model_.apps().leftovers().size());
    facts.junkPreselectedBytes = model_.junk().results().preselectedBytes();
    QVariantMap map;
    // A pane without a badge gets no key at all, so a lookup by its raw name yields undefined in
    // QML rather than an empty text.
    for (const PaneEntry& entry : kPanes)
        if (auto badge = paneBadge(std::string(entry.raw), facts))
            map.insert(text(entry.raw), text(*badge));
    return map;
}

namespace {
// The parts of the disk bar; none until the volume's measurement answers.
// Only what lies on this disk can be freed from it.
DiskBarParts barPartsOf(const model::AppModel& model)
{
    const auto& disk = model.disk().volume().figures();
    return disk ? diskBarParts(*disk, model.diskReclaimable().total()) : DiskBarParts{};
}
} // namespace

bool WindowFacts::lowOnSpace() const
{
    return volumeFigures(model_.disk().volume().figures()).lowOnSpace;
}

QString WindowFacts::volumeTitle() const
{
    // The app:: prefix is needed because the member of the same name hides the free function. The
    // same holds for scanningStatus and scanMenuHelp below.
    return text(app::volumeTitle(model_.disk().volume().volumeName().toStdString()));
}

QString WindowFacts::freeText() const
{
    return text(volumeFigures(model_.disk().volume().figures()).freeText);
}

bool WindowFacts::volumeKnown() const
{
    return model_.disk().volume().isKnown();
}

// Byte counts go to QML as double because its int has 32 bits and ends at 2,147,483,647, about 2
// GB. A double holds whole numbers exactly up to 2^53, about 9 PB.
double WindowFacts::diskTotal() const
{
    return double(model_.disk().volume().total());
}

// This getter and the three after it each take one field of barPartsOf, which is computed again at
// each read.
double WindowFacts::diskUsed() const
{
    return double(barPartsOf(model_).used);
}

double WindowFacts::diskFreeable() const
{
    return double(barPartsOf(model_).freeable);
}

double WindowFacts::diskFree() const
{
    return double(barPartsOf(model_).free);
}

double WindowFacts::diskReserved() const
{
    return double(barPartsOf(model_).reserved);
}

int WindowFacts::usedPercent() const
{
    return model_.disk().volume().usedPercent();
}

QString WindowFacts::usedText() const
{
    return text(volumeFigures(model_.disk().volume().figures()).usedText);
}

QString WindowFacts::shareHelp() const
{
    return text(volumeFigures(model_.disk().volume().figures()).shareHelp);
}

QString WindowFacts::scanningStatus() const
{
    return text(app::scanningStatus(model_.progress().filesSeen));
}

namespace {
// The action's getters all come through here, so kind, label, symbol, help and enabled state
// follow the same rule.
ToolbarAction actionOf(const model::AppModel& model)
{
    return toolbarAction(std::string(model::Pane::rawValue(model.pane())), measureState(model.duplicates().state()),
                         measureState(model.apps().state()), measureState(model.junk().state()));
}

// These strings are the values of the actionKind property, so changing one changes what QML
// receives. A kind added to the enum reads as "scanMenu" until it has a case here.
const char* kindName(ToolbarActionKind kind)
{
    switch (kind) {
    case ToolbarActionKind::compareAgain: return "compareAgain";
    case ToolbarActionKind::stopApps: return "stopApps";
    case ToolbarActionKind::rescanApps: return "rescanApps";
    case ToolbarActionKind::rescanJunk: return "rescanJunk";
    default: return "scanMenu";
    }
}
} // namespace

QString WindowFacts::trashDetail() const
{
    return text(trashRowDetail(model_.disk().trash()));
}
QString WindowFacts::trashHelp() const
{
    return text(trashRowHelp(model_.disk().trash()));
}
QString WindowFacts::trashAccessibleName() const
{
    return text(trashRowAccessibleName(model_.disk().trash()));
}
bool WindowFacts::trashFull() const
{
    return trashRowLooksFull(model_.disk().trash());
}
bool WindowFacts::trashUnreadable() const
{
    return model_.disk().trash().isUnreadable;
}

QString WindowFacts::actionKind() const
{
    return QString::fromLatin1(kindName(actionOf(model_).kind));
}
QString WindowFacts::actionLabel() const
{
    return text(actionOf(model_).label);
}
QString WindowFacts::actionSymbol() const
{
    return text(actionOf(model_).symbol);
}
QString WindowFacts::actionHelp() const
{
    return text(actionOf(model_).help);
}

bool WindowFacts::actionEnabled() const
{
    const ToolbarAction action = actionOf(model_);
    // Both conditions must hold to disable the action: Rescan in the apps pane is off during a
    // removal, while Stop in the same pane stays on.
    return !(action.disabledWhileRemoving && model_.isRemoving());
}

QString WindowFacts::scanMenuHelp(bool wholeDiskByDefault) const
{
    return text(app::scanMenuHelp(wholeDiskByDefault));
}

} // namespace corvalinth::app
