/*
 * Feeds the applications screen: it turns the model's installed applications, leftovers and
 * unclaimed items into keyed rows, counts and dialog texts, and passes the user's choices back to
 * the model. Model signals lead to refreshApps(), refreshLeftovers() or changed(), which rebuild
 * rows or announce new values. Ticks live in the model, while the tab, filter, open rows, hover
 * and pending confirmations live here. A removal takes two steps: a request opens a confirmation,
 * then the confirm method calls the model and closes it.
 */
#include "apps_screen_state.h"

#include "app_icon_provider.h"
#include "model/app_model.h"
#include "model/background.h"
#include "model/record_text.h"
#include "model/removal/app_removal.h"
#include "platform/xdg_paths.h"
#include "screens/cleanup/common/cleanup_text.h"
#include "screens/cleanup/common/receipt_state.h"
#include "screens/cleanup/common/removal_texts.h"
#include "screens/cleanup/junk/junk_rules.h"
#include "storage/format/size_format.h"
#include "storage/trash/trash.h"

#include <QQmlEngine>

namespace corvalinth::screens::cleanup::apps {

namespace {

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

// A row's text with the note on files it shares through hard links
// (`size` is what moving it frees, without them).
QString withSharedFilesNote(const QString& text, std::int64_t size, std::int64_t linkedOutside)
{
    // The note is asked for with the full size and the shared part: 30 bytes freed and 20 linked
    // elsewhere are passed as 50 and 20.
    const auto note = junk::sharedFilesNote(size + linkedOutside, linkedOutside);
    if (!note)
        return text;
    const QString shown = QString::fromStdString(*note);
    return text.isEmpty() ? shown : text + QStringLiteral(" \u00b7 ") + shown;
}

QString tierRaw(JunkTier tier)
{
    switch (tier) {
    case JunkTier::safe: return QStringLiteral("safe");
    case JunkTier::caution: return QStringLiteral("caution");
    case JunkTier::review: return QStringLiteral("review");
    }
    return {};
}

QString shownHome()
{
    return model::shownText(platform::homeFolder());
}

// Linux paths are bytes in no promised encoding, so they go to the view as QByteArray and come
// back through rawOf() unchanged; a QString could alter a name that is not valid UTF-8. The
// explicit length keeps embedded null bytes.
QByteArray bytesOf(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string rawOf(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace

// The column names fix the order of the values in a row: appRow() and leftoverRow() fill them by
// position, so a column added, removed or moved here must change there too. The two leftover
// models share one layout because leftoverRow() serves both.
AppsScreenState::AppsScreenState(QObject* parent)
    : QObject(parent),
      appRows_(new KeyedRowsModel(
          {"name",         "version",         "isRunning",  "isSystemApp",  "isSelf",    "source",   "icon",
           "bundleSize",   "dataSize",        "total",      "appText",      "dataText",  "lastUsed", "removalNote",
           "cannotRemove", "offersUninstall", "hasSupport", "open",         "hovered",   "removing", "footerNote",
           "footerTone",   "clearTitle",      "canClear",   "supportItems", "bundlePath"},
          this)),
      leftoverRows_(new KeyedRowsModel({"path", "name", "category", "size", "age", "reviewOnly", "hasLicence",
                                        "checkLabel", "unclaimed", "checked", "hovered"},
                                       this)),
      unclaimedRows_(new KeyedRowsModel({"path", "name", "category", "size", "age", "reviewOnly", "hasLicence",
                                         "checkLabel", "unclaimed", "checked", "hovered"},
                                        this))
{
    setModel(model::AppModel::instance());
}

void AppsScreenState::setModel(model::AppModel* model)
{
    // The old model's signals are cut first; without this, setting the same model twice would run
    // the refreshes twice for one change.
    if (model_) {
        disconnect(model_, nullptr, this, nullptr);
        disconnect(&model_->apps(), nullptr, this, nullptr);
        disconnect(&model_->removals(), nullptr, this, nullptr);
    }
    model_ = model;
    if (!model_)
        return;
    const model::AppsState* apps = &model_->apps();
    // These signals touch counts, titles and notes. Progress and the completeness of the search
    // end here, since they rebuild no rows; the lists below pick out the signals that do.
    for (auto signal :
         {&model::AppsState::installedChanged, &model::AppsState::leftoversChanged, &model::AppsState::unclaimedChanged,
          &model::AppsState::searchWasCompleteChanged, &model::AppsState::iconsChanged,
          &model::AppsState::selectedLeftoversChanged, &model::AppsState::selectedUnclaimedChanged,
          &model::AppsState::selectedSupportItemsChanged, &model::AppsState::progressChanged})
        connect(apps, signal, this, &AppsScreenState::changed);
    // The note of an uninstall goes with the receipt that ends it.
    connect(&model_->removals(), &model::RemovalsState::lastOutcomeChanged, this, [this] {
        // Cleared first, so an old note does not outlive its receipt. The swap then moves the
        // armed note over and leaves the armed one empty, so it is shown for one receipt.
        receiptKeptNote_.clear();
        if (model_ && model_->removals().lastOutcome())
            std::swap(receiptKeptNote_, armedKeptNote_);
    });
    // Connected after the note's handler: slots run in the order they were connected, so
    // receiptDetail() is read again when the note is already in place.
    connect(&model_->removals(), &model::RemovalsState::lastOutcomeChanged, this, &AppsScreenState::changed);
    for (auto signal : {&model::AppsState::installedChanged, &model::AppsState::iconsChanged,
                        &model::AppsState::selectedSupportItemsChanged})
        connect(apps, signal, this, &AppsScreenState::refreshApps);
    connect(&model_->removals(), &model::RemovalsState::removingDesktopIDChanged, this, &AppsScreenState::refreshApps);
    for (auto signal : {&model::AppsState::leftoversChanged, &model::AppsState::unclaimedChanged,
                        &model::AppsState::selectedLeftoversChanged, &model::AppsState::selectedUnclaimedChanged})
        connect(apps, signal, this, &AppsScreenState::refreshLeftovers);
    changed();
    refreshApps();
    refreshLeftovers();
}

void AppsScreenState::classBegin()
{
    // An object made outside QML has no engine. The provider is added once per engine, which then
    // owns it; a second screen finds it there and adds none.
    if (QQmlEngine* engine = qmlEngine(this); engine && !engine->imageProvider(AppIconProvider::kProviderId))
        engine->addImageProvider(AppIconProvider::kProviderId, new AppIconProvider);
}

// Dialog texts are announced as well because they quote the ticked sizes and licences, which can
// change while a dialog is open.
void AppsScreenState::changed()
{
    emit viewChanged();
    emit dialogTextsChanged();
}

// ---- Tabs and filter ---------------------------------------------------------------

void AppsScreenState::setTab(const QString& raw)
{
    if (auto tab = tabFromRaw(raw); tab && *tab != tab_) {
        tab_ = *tab;
        emit viewChanged();
    }
}

static std::vector<Tab> offered(const model::AppModel* model)
{
    return model ? availableTabs(!model->apps().leftovers().empty(), !model->apps().unclaimed().empty())
                 : std::vector<Tab>{Tab::apps};
}

QString AppsScreenState::currentTab() const
{
    // tab_ holds what the user asked for, and the tab in force is worked out from it and the lists
    // at each call, so code that needs the shown tab must not read tab_ directly. The namespace is
    // spelled out because the member of the same name would hide the function.
    return tabRaw(apps::currentTab(tab_, offered(model_)));
}

QVariantList AppsScreenState::availableTabs() const
{
    QVariantList out;
    for (Tab tab : offered(model_))
        out.push_back(QVariantMap{{QStringLiteral("raw"), tabRaw(tab)}, {QStringLiteral("title"), tabTitle(tab)}});
    return out;
}

void AppsScreenState::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    emit viewChanged();
    refreshApps();
}

void AppsScreenState::setShowSystemApps(bool on)
{
    if (on == showSystemApps_)
        return;
    showSystemApps_ = on;
    emit viewChanged();
    refreshApps();
}

// ---- Rows ----------------------------------------------------------------------------

QColor AppsScreenState::appPartColor()
{
    return QColor::fromRgb(107, 118, 132);
}
QColor AppsScreenState::dataPartColor()
{
    return QColor::fromRgb(166, 139, 250);
}

KeyedRowsModel* AppsScreenState::supportRows(const QByteArray& desktopID) const
{
    auto found = supportRows_.find(desktopID);
    return found == supportRows_.end() ? nullptr : found->second;
}

KeyedRowsModel::Row AppsScreenState::appRow(const InstalledApp& app)
{
    const QByteArray key = bytesOf(app.desktopID);
    // A reference to the map's own slot: a new key starts as null and the assignment below stores
    // the list. Later refreshes reuse the object, so a view bound to it keeps its model while the
    // rows change.
    KeyedRowsModel*& support = supportRows_[key];
    if (!support)
        support = new KeyedRowsModel({"path", "category", "size", "tier", "tierText", "consequence", "shared",
                                      "sharedHelp", "hasLicence", "removable", "checkLabel", "checked"},
                                     this);
    std::vector<KeyedRowsModel::Row> items;
    // Ticks are looked up by path alone, so a path ticked once shows as ticked under each
    // application that lists it, provided it can be removed there.
    const auto& ticked = model_->apps().selectedSupportItems();
    for (const auto& item : app.supportItems)
        items.push_back(
            {bytesOf(item.path),
             {bytesOf(item.path), model::shownText(item.category), double(item.size), tierRaw(item.tier),
              tierText(item.tier),
              withSharedFilesNote(model::shownText(item.consequence), item.size, item.linkedOutside),
              item.claimants > 1, sharedHelp(item.claimants), !item.licences.empty(), isRemovable(item, app),
              includeLabel(item, app), isRemovable(item, app) && ticked.count(item.path) > 0}});
    support->setRows(std::move(items));

    std::string icon;
    if (auto found = model_->apps().icons().find(app.desktopID); found != model_->apps().icons().end())
        icon = found->second;
    if (icon.empty())
        icon = app.icon;
    const auto data = dataBytes(app);
    const auto selected = model_->apps().selectedSupportItems(app);
    std::int64_t selectedBytes = 0;
    for (const auto& item : selected)
        selectedBytes += item.size;
    const FooterNote note =
        footerNote(static_cast<int>(selected.size()), model_->apps().selectionIsAllSafe(app), app.name);
    const QString cannot = cannotRemoveNote(app);
    // Values stand in the order of the columns named in the constructor. Sizes go over as double,
    // the number type of QML, which is exact up to 2^53 bytes. An open row without support items
    // reports itself closed, though its key stays in expanded_. Clearing is not offered for the
    // program itself or when nothing is ticked.
    return {key,
            {model::shownText(app.name),
             model::shownText(app.version),
             app.isRunning,
             app.isSystemApp,
             app.isSelf,
             sourceText(app),
             model::shownText(icon),
             double(app.bundleSize),
             double(data),
             double(app.bundleSize + data),
             QStringLiteral("app ") + bytesText(app.bundleSize),
             QStringLiteral("data ") + bytesText(data),
             model::shownText(app.lastUsedText()),
             cannot.isEmpty() ? model::shownText(app.removalNote()) : cannot,
             cannot,
             !app.isSystemApp,
             !app.supportItems.empty(),
             expanded_.count(key) > 0 && !app.supportItems.empty(),
             hovered_ == key,
             model_->removals().removingDesktopID() == app.desktopID,
             note.text,
             note.tone,
             clearButtonTitle(selectedBytes),
             !selected.empty() && !app.isSelf,
             QVariant::fromValue<QObject*>(support),
             bytesOf(app.bundlePath)}};
}

void AppsScreenState::refreshApps()
{
    rememberNames();
    std::vector<KeyedRowsModel::Row> rows;
    std::set<QByteArray> listed;
    if (model_) {
        for (const InstalledApp* app : filteredApps(model_->apps().installed(), showSystemApps_, query_)) {
            rows.push_back(appRow(*app));
            listed.insert(rows.back().key);
        }
    }
    // The new rows go in before old support lists are dropped, so no row still points to one when
    // it goes.
    appRows_->setRows(std::move(rows));
    // A support list lives while its application is listed.
    for (auto it = supportRows_.begin(); it != supportRows_.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        // deleteLater() puts the deletion off to the event loop, as a delegate may still hold this
        // list while it is being torn down. erase() returns the next entry, so the loop goes on
        // from a valid iterator.
        it->second->deleteLater();
        it = supportRows_.erase(it);
    }
}

KeyedRowsModel::Row AppsScreenState::leftoverRow(const Leftover& item, bool unclaimed,
                                                 const std::set<std::string>& ticked) const
{
    // A copy, so the label is worded for the list the item is shown in, whatever its own flag
    // says.
    Leftover shown = item;
    shown.isUnclaimed = unclaimed;
    const QByteArray key = bytesOf(item.path);
    // Group containers among the leftovers can be looked at but not ticked: the checked column
    // stays false even if the path is in the set. selectionCount() leaves them out in the same
    // way, so bar and rows agree.
    const bool reviewOnly = !unclaimed && model::isGroupContainer(item);
    return {key,
            {bytesOf(item.path), model::shownText(item.bundleID), model::shownText(item.category), double(item.size),
             withSharedFilesNote(model::shownText(item.ageText()), item.size, item.linkedOutside), reviewOnly,
             !item.licences.empty(), leftoverCheckLabel(shown), unclaimed, !reviewOnly && ticked.count(item.path) > 0,
             hovered_ == key}};
}

void AppsScreenState::refreshLeftovers()
{
    rememberNames();
    std::vector<KeyedRowsModel::Row> leftovers;
    std::vector<KeyedRowsModel::Row> unclaimed;
    if (model_) {
        for (const auto& item : model_->apps().leftovers())
            leftovers.push_back(leftoverRow(item, false, model_->apps().selectedLeftovers()));
        for (const auto& item : model_->apps().unclaimed())
            unclaimed.push_back(leftoverRow(item, true, model_->apps().selectedUnclaimed()));
    }
    leftoverRows_->setRows(std::move(leftovers));
    unclaimedRows_->setRows(std::move(unclaimed));
}

QString AppsScreenState::countLine() const
{
    if (!model_)
        return {};
    const Tab tab = apps::currentTab(tab_, offered(model_));
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    if (tab == Tab::apps) {
        // The same filter as in refreshApps(), so the line counts the applications that are shown:
        // with three found by the search the count is 3, however many are installed.
        for (const InstalledApp* app : filteredApps(model_->apps().installed(), showSystemApps_, query_)) {
            ++count;
            bytes += app->totalBytes();
        }
    } else {
        const auto& list = tab == Tab::leftovers ? model_->apps().leftovers() : model_->apps().unclaimed();
        for (const auto& item : list) {
            ++count;
            bytes += item.size;
        }
    }
    return apps::countLine(tab, count, bytes);
}

// ---- Selection bar -------------------------------------------------------------------

int AppsScreenState::selectionCount() const
{
    if (!model_)
        return 0;
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: return 0;
    case Tab::leftovers: {
        // Walking the list instead of taking the size of the set leaves out group containers and
        // ticks whose item is no longer listed. Five ticked paths, of which one is a group
        // container and one has gone, count as 3.
        int n = 0;
        for (const auto& item : model_->apps().leftovers())
            if (model_->apps().selectedLeftovers().count(item.path) && !model::isGroupContainer(item))
                ++n;
        return n;
    }
    case Tab::unclaimed: return int(model_->apps().selectedUnclaimed().size());
    }
    return 0;
}

double AppsScreenState::selectionBytes() const
{
    if (!model_)
        return 0;
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: return 0;
    case Tab::leftovers: return double(model_->apps().selectedLeftoverBytes());
    case Tab::unclaimed: return double(model_->apps().selectedUnclaimedBytes());
    }
    return 0;
}

QString AppsScreenState::selectionNote() const
{
    if (!model_)
        return {};
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: return {};
    case Tab::leftovers: return licenceLikeNote(model_->apps().selectedLeftoverLicences());
    case Tab::unclaimed: return licenceLikeNote(model_->apps().selectedUnclaimedLicences());
    }
    return {};
}

void AppsScreenState::deselectAll()
{
    if (!model_)
        return;
    // Clears the ticks of the tab in force; those of the other tab stay.
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: break;
    case Tab::leftovers: model_->apps().setSelectedLeftovers({}); break;
    case Tab::unclaimed: model_->apps().setSelectedUnclaimed({}); break;
    }
}

void AppsScreenState::confirmSelection()
{
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: break;
    case Tab::leftovers: setConfirmingLeftovers(true); break;
    case Tab::unclaimed: setConfirmingUnclaimed(true); break;
    }
}

void AppsScreenState::toggleLeftover(const QByteArray& path, bool unclaimed)
{
    if (!model_)
        return;
    const std::string raw = rawOf(path);
    // A copy of the set, changed here and handed back whole through the setter, which is how the
    // model learns of it. erase() returns 0 for a path that was not ticked, and then it is
    // inserted.
    auto set = unclaimed ? model_->apps().selectedUnclaimed() : model_->apps().selectedLeftovers();
    if (!set.erase(raw))
        set.insert(raw);
    if (unclaimed)
        model_->apps().setSelectedUnclaimed(std::move(set));
    else
        model_->apps().setSelectedLeftovers(std::move(set));
}

void AppsScreenState::toggleSupportItem(const QByteArray& path)
{
    if (model_)
        model_->apps().toggleSupportItem(rawOf(path));
}

// ---- Notices -------------------------------------------------------------------------

QString AppsScreenState::rebuildableTitle() const
{
    const std::int64_t bytes = model_ ? model_->apps().safeSupportBytes() : 0;
    return bytes >= 1 ? bytesText(bytes) + QStringLiteral(" of this is cache these apps rebuild") : QString();
}

bool AppsScreenState::showsReceipt() const
{
    return model_ && common::showsReceipt(model_->removals().lastOutcome());
}

QStringList AppsScreenState::movedLines() const
{
    return common::receiptMovedLines(model_, names_);
}

QString AppsScreenState::receiptDetail() const
{
    if (!model_ || !model_->removals().lastOutcome())
        return {};
    QString detail = model::shownText(common::receiptDetail(*model_->removals().lastOutcome()));
    if (!receiptKeptNote_.isEmpty())
        detail += (detail.isEmpty() ? QString() : QStringLiteral(" ")) + receiptKeptNote_;
    return detail;
}

void AppsScreenState::rememberNames()
{
    if (!model_)
        return;
    // Kept after the rows leave: the receipt names what moved by them.
    for (const auto& app : model_->apps().installed()) {
        // Later scans overwrite an entry for the same path, and entries are not removed here. A
        // support item gets both parts, such as "Editor · Cache", as the category alone would not
        // tell whose it was.
        names_[app.bundlePath] = app.name;
        for (const auto& item : app.supportItems)
            names_[item.path] = app.name + " \u00b7 " + item.category;
    }
    for (const auto* list : {&model_->apps().leftovers(), &model_->apps().unclaimed()})
        for (const auto& item : *list)
            names_[item.path] = item.bundleID;
}

QVariantList AppsScreenState::progressReadout() const
{
    QVariantList out;
    if (model_)
        for (const auto& figure : apps::progressReadout(model_->apps().progress()))
            out.push_back(
                QVariantMap{{QStringLiteral("value"), figure.value}, {QStringLiteral("label"), figure.label}});
    return out;
}

QVariant AppsScreenState::progressFraction() const
{
    // An invalid value reaches QML as undefined, which tells an unknown total from real progress
    // of 0, and the test keeps the division from a zero total. 3 of 12 gives 0.25.
    if (!model_ || model_->apps().progress().total < 1)
        return {};
    return double(model_->apps().progress().done) / double(model_->apps().progress().total);
}

// ---- Open rows and hover --------------------------------------------------------------

void AppsScreenState::toggleExpanded(const QByteArray& desktopID)
{
    // erase() returns 0 when the row was closed, so this call opens it. Opening asks the model to
    // preselect before the rows are rebuilt, so the ticks show at once; closing leaves them alone.
    if (!expanded_.erase(desktopID)) {
        expanded_.insert(desktopID);
        if (model_)
            model_->preselectSafeSupportItems(rawOf(desktopID));
    }
    refreshApps();
}

// Only the rows whose hover changed are told.
void AppsScreenState::enterRow(const QByteArray& key)
{
    if (hovered_ == key)
        return;
    const QByteArray before = hovered_;
    hovered_ = key;
    // The key does not say which list it belongs to, so all three are told.
    for (KeyedRowsModel* rows : {appRows_, leftoverRows_, unclaimedRows_}) {
        rows->setValue(before, "hovered", false);
        rows->setValue(key, "hovered", true);
    }
}

void AppsScreenState::leaveRow(const QByteArray& key)
{
    // Leaving one row can be reported after entering the next. Row A's late leave finds B in
    // hovered_ and must not clear it.
    if (hovered_ != key)
        return;
    hovered_.clear();
    for (KeyedRowsModel* rows : {appRows_, leftoverRows_, unclaimedRows_})
        rows->setValue(key, "hovered", false);
}

// ---- Confirmations -------------------------------------------------------------------

const InstalledApp* AppsScreenState::app(const QByteArray& desktopID) const
{
    return model_ ? model_->apps().findApp(rawOf(desktopID)) : nullptr;
}

void AppsScreenState::requestClear(const QByteArray& desktopID)
{
    if (const InstalledApp* found = app(desktopID)) {
        // A copy, so the dialog keeps its application when a rescan replaces the list behind it.
        confirmingClear_ = *found;
        emit confirmationsChanged();
        emit dialogTextsChanged();
    }
}

void AppsScreenState::requestUninstall(const QByteArray& desktopID)
{
    if (const InstalledApp* found = app(desktopID)) {
        pendingUninstall_ = *found;
        // The answer for an earlier application must not show in this dialog; it stays false until
        // the new check reports.
        needsAdministrator_ = false;
        emit confirmationsChanged();
        emit dialogTextsChanged();
        checkUninstallAccess();
    }
}

// Whether the user may move the program is a question to the file system:
// asked on a worker, the message follows when the answer is in.
void AppsScreenState::checkUninstallAccess()
{
    // Each check gets a number. With check 1 running for A, dismissing makes it 2 and asking about
    // B makes it 3, so A's late answer no longer matches and is dropped.
    const quint64 check = ++accessCheck_;
    const std::string path = pendingUninstall_->bundlePath;
    // The worker reads no member: it has copies of the number and the path, and the guarded
    // pointer becomes null when the screen is destroyed.
    QPointer<AppsScreenState> self(this);
    model::runInBackground([self, check, path] {
        const bool needs = Trash::needsAdministrator(path);
        model::applyOnGuiThread(self, [check, needs](AppsScreenState& state) {
            if (state.accessCheck_ != check || !state.pendingUninstall_)
                return;
            state.needsAdministrator_ = needs;
            emit state.dialogTextsChanged();
        });
    });
}

void AppsScreenState::confirmClear()
{
    if (model_ && confirmingClear_)
        model_->clearSupportData(*confirmingClear_);
    dismissClear();
}

void AppsScreenState::dismissClear()
{
    if (!confirmingClear_)
        return;
    confirmingClear_.reset();
    emit confirmationsChanged();
}

void AppsScreenState::confirmUninstall()
{
    // While another removal runs nothing is started, as arming a new note would overwrite the one
    // meant for that removal's receipt. The dialog closes either way.
    if (model_ && pendingUninstall_ && !model_->isRemoving()) {
        // Written before uninstall(), so it is ready however soon the outcome arrives. It is built
        // now because the pending application is gone by then.
        armedKeptNote_ = keptNote(*pendingUninstall_, shownHome());
        model_->uninstall(*pendingUninstall_);
    }
    dismissUninstall();
}

void AppsScreenState::dismissUninstall()
{
    if (!pendingUninstall_)
        return;
    pendingUninstall_.reset();
    // Retires a check still under way, so its answer finds another number.
    ++accessCheck_;
    emit confirmationsChanged();
}

void AppsScreenState::setConfirmingLeftovers(bool on)
{
    if (on != confirmingLeftovers_) {
        confirmingLeftovers_ = on;
        emit confirmationsChanged();
    }
}

void AppsScreenState::setConfirmingUnclaimed(bool on)
{
    if (on != confirmingUnclaimed_) {
        confirmingUnclaimed_ = on;
        emit confirmationsChanged();
    }
}

void AppsScreenState::confirmLeftovers()
{
    if (model_)
        model_->trashSelectedLeftovers();
    setConfirmingLeftovers(false);
}

void AppsScreenState::confirmUnclaimed()
{
    if (model_)
        model_->trashSelectedUnclaimed();
    setConfirmingUnclaimed(false);
}

QString AppsScreenState::clearTitle() const
{
    // Read from the present ticks, so the size in the title follows them while the dialog is open.
    if (!confirmingClear_ || !model_)
        return {};
    return clearDataTitle(model_->apps().selectedSupportBytes(*confirmingClear_), confirmingClear_->name);
}

QString AppsScreenState::clearMessage() const
{
    if (!confirmingClear_ || !model_)
        return {};
    return clearDataMessage(model_->apps().selectedSupportItems(*confirmingClear_),
                            model_->apps().selectionIsAllSafe(*confirmingClear_), confirmingClear_->name,
                            shownHome());
}

QString AppsScreenState::uninstallTitle() const
{
    return pendingUninstall_ ? apps::uninstallTitle(*pendingUninstall_) : QString();
}

QString AppsScreenState::uninstallMessage() const
{
    if (!pendingUninstall_)
        return {};
    // The paths are worked out afresh at each call, with the user's own applications folder, which
    // is ~/.local/share/applications unless XDG_DATA_HOME says otherwise.
    const auto moving =
        model::uninstallPaths(*pendingUninstall_, platform::joinPath(platform::dataHome(), "applications"));
    return apps::uninstallMessage(*pendingUninstall_, needsAdministrator_, moving, shownHome());
}

QString AppsScreenState::uninstallButton() const
{
    return pendingUninstall_ ? uninstallButtonTitle(*pendingUninstall_) : QString();
}

QString AppsScreenState::leftoversTitle() const
{
    return model_ ? apps::leftoversTitle(model_->apps().selectedLeftoverBytes()) : QString();
}

QString AppsScreenState::leftoversMessage() const
{
    return model_ ? apps::leftoversMessage(model_->apps().selectedLeftoverLicences()) : QString();
}

QString AppsScreenState::unclaimedTitle() const
{
    return model_ ? apps::unclaimedTitle(model_->apps().selectedUnclaimedBytes()) : QString();
}

QString AppsScreenState::unclaimedMessage() const
{
    return model_ ? apps::unclaimedMessage(model_->apps().selectedUnclaimedLicences()) : QString();
}

QString AppsScreenState::iconSource(const QString& iconName, const QColor& fallbackTint)
{
    // The view gets its icon URLs here, so the packing that requestImage() undoes stays in one
    // place.
    return AppIconProvider::sourceFor(iconName, fallbackTint);
}

} // namespace corvalinth::screens::cleanup::apps
