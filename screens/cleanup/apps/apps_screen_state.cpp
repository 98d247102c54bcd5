#include "apps_screen_state.h"

#include "app_icon_provider.h"
#include "model/app_model.h"
#include "model/background.h"
#include "model/record_text.h"
#include "model/removal/app_removal.h"
#include "screens/cleanup/common/cleanup_text.h"
#include "storage/format/size_format.h"
#include "storage/trash/trash.h"

#include <QQmlEngine>

namespace corvalinth::apps {

namespace {

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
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

} // namespace

AppsScreenState::AppsScreenState(QObject* parent) : QObject(parent)
{
    setModel(AppModel::instance());
}

void AppsScreenState::setModel(AppModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (!model_)
        return;
    for (auto signal : {&AppModel::appsChanged, &AppModel::leftoversChanged, &AppModel::unclaimedChanged,
                        &AppModel::appSearchWasCompleteChanged, &AppModel::appIconsChanged,
                        &AppModel::selectedLeftoversChanged, &AppModel::selectedUnclaimedChanged,
                        &AppModel::selectedSupportItemsChanged, &AppModel::lastOutcomeChanged,
                        &AppModel::appsProgressChanged})
        connect(model_, signal, this, &AppsScreenState::changed);
    connect(model_, &AppModel::appsChanged, this, &AppsScreenState::appsChanged);
    connect(model_, &AppModel::appIconsChanged, this, &AppsScreenState::appsChanged);
    changed();
    emit appsChanged();
}

void AppsScreenState::classBegin()
{
    if (QQmlEngine* engine = qmlEngine(this); engine && !engine->imageProvider(AppIconProvider::kProviderId))
        engine->addImageProvider(AppIconProvider::kProviderId, new AppIconProvider);
}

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

static std::vector<Tab> offered(const AppModel* model)
{
    return model ? availableTabs(!model->leftovers().empty(), !model->unclaimed().empty())
                 : std::vector<Tab>{Tab::apps};
}

QString AppsScreenState::currentTab() const
{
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
    emit appsChanged();
}

void AppsScreenState::setShowSystemApps(bool on)
{
    if (on == showSystemApps_)
        return;
    showSystemApps_ = on;
    emit viewChanged();
    emit appsChanged();
}

// ---- Rows ----------------------------------------------------------------------------

QVariantMap AppsScreenState::appRow(const InstalledApp& app) const
{
    QVariantList items;
    for (const auto& item : app.supportItems) {
        items.push_back(QVariantMap{
            {QStringLiteral("path"), shownText(item.path)},
            {QStringLiteral("category"), shownText(item.category)},
            {QStringLiteral("size"), double(item.size)},
            {QStringLiteral("tier"), tierRaw(item.tier)},
            {QStringLiteral("tierText"), tierText(item.tier)},
            {QStringLiteral("consequence"), shownText(item.consequence)},
            {QStringLiteral("shared"), item.claimants > 1},
            {QStringLiteral("sharedHelp"), sharedHelp(item.claimants)},
            {QStringLiteral("hasLicence"), !item.licences.empty()},
            {QStringLiteral("removable"), isRemovable(item, app)},
            {QStringLiteral("checkLabel"), includeLabel(item, app)},
        });
    }
    std::string icon;
    if (model_)
        if (auto found = model_->appIcons().find(app.bundlePath); found != model_->appIcons().end())
            icon = found->second;
    if (icon.empty())
        icon = app.icon;
    const auto data = dataBytes(app);
    return QVariantMap{
        {QStringLiteral("bundlePath"), shownText(app.bundlePath)},
        {QStringLiteral("name"), shownText(app.name)},
        {QStringLiteral("version"), shownText(app.version)},
        {QStringLiteral("isRunning"), app.isRunning},
        {QStringLiteral("isSystemApp"), app.isSystemApp},
        {QStringLiteral("isSelf"), app.isSelf},
        {QStringLiteral("source"), sourceText(app)},
        {QStringLiteral("icon"), shownText(icon)},
        {QStringLiteral("bundleSize"), double(app.bundleSize)},
        {QStringLiteral("dataSize"), double(data)},
        {QStringLiteral("total"), double(app.bundleSize + data)},
        {QStringLiteral("appText"), QStringLiteral("app ") + bytesText(app.bundleSize)},
        {QStringLiteral("dataText"), QStringLiteral("data ") + bytesText(data)},
        {QStringLiteral("lastUsed"), shownText(app.lastUsedText())},
        {QStringLiteral("removalNote"), cannotRemoveNote(app).isEmpty() ? shownText(app.removalNote())
                                                                         : cannotRemoveNote(app)},
        {QStringLiteral("cannotRemove"), cannotRemoveNote(app)},
        {QStringLiteral("offersUninstall"), !app.isSystemApp},
        {QStringLiteral("hasSupport"), !app.supportItems.empty()},
        {QStringLiteral("items"), items},
    };
}

QVariantList AppsScreenState::apps() const
{
    QVariantList out;
    if (!model_)
        return out;
    for (const InstalledApp* app : filteredApps(model_->apps(), showSystemApps_, query_))
        out.push_back(appRow(*app));
    return out;
}

QVariantMap AppsScreenState::leftoverRow(const Leftover& item) const
{
    return QVariantMap{
        {QStringLiteral("path"), shownText(item.path)},
        {QStringLiteral("name"), shownText(item.bundleID)},
        {QStringLiteral("category"), shownText(item.category)},
        {QStringLiteral("size"), double(item.size)},
        {QStringLiteral("age"), shownText(item.ageText())},
        {QStringLiteral("reviewOnly"), !item.isUnclaimed && isGroupContainer(item)},
        {QStringLiteral("hasLicence"), !item.licences.empty()},
        {QStringLiteral("checkLabel"), leftoverCheckLabel(item)},
        {QStringLiteral("unclaimed"), item.isUnclaimed},
    };
}

QVariantList AppsScreenState::leftovers() const
{
    QVariantList out;
    if (model_)
        for (const auto& item : model_->leftovers())
            out.push_back(leftoverRow(item));
    return out;
}

QVariantList AppsScreenState::unclaimed() const
{
    QVariantList out;
    if (model_)
        for (const auto& item : model_->unclaimed()) {
            Leftover shown = item;
            shown.isUnclaimed = true;
            out.push_back(leftoverRow(shown));
        }
    return out;
}

QString AppsScreenState::countLine() const
{
    if (!model_)
        return {};
    const Tab tab = apps::currentTab(tab_, offered(model_));
    std::int64_t count = 0;
    std::int64_t bytes = 0;
    if (tab == Tab::apps) {
        for (const InstalledApp* app : filteredApps(model_->apps(), showSystemApps_, query_)) {
            ++count;
            bytes += app->totalBytes();
        }
    } else {
        const auto& list = tab == Tab::leftovers ? model_->leftovers() : model_->unclaimed();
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
        int n = 0;
        for (const auto& item : model_->leftovers())
            if (model_->selectedLeftovers().count(item.path) && !isGroupContainer(item))
                ++n;
        return n;
    }
    case Tab::unclaimed: return int(model_->selectedUnclaimed().size());
    }
    return 0;
}

double AppsScreenState::selectionBytes() const
{
    if (!model_)
        return 0;
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: return 0;
    case Tab::leftovers: return double(model_->selectedLeftoverBytes());
    case Tab::unclaimed: return double(model_->selectedUnclaimedBytes());
    }
    return 0;
}

QString AppsScreenState::selectionNote() const
{
    if (!model_)
        return {};
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: return {};
    case Tab::leftovers: return licenceLikeNote(model_->selectedLeftoverLicences());
    case Tab::unclaimed: return licenceLikeNote(model_->selectedUnclaimedLicences());
    }
    return {};
}

void AppsScreenState::deselectAll()
{
    if (!model_)
        return;
    switch (apps::currentTab(tab_, offered(model_))) {
    case Tab::apps: break;
    case Tab::leftovers: model_->setSelectedLeftovers({}); break;
    case Tab::unclaimed: model_->setSelectedUnclaimed({}); break;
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

void AppsScreenState::toggleLeftover(const QString& path, bool unclaimed)
{
    if (!model_)
        return;
    const std::string raw = path.toStdString();
    auto set = unclaimed ? model_->selectedUnclaimed() : model_->selectedLeftovers();
    if (!set.erase(raw))
        set.insert(raw);
    if (unclaimed)
        model_->setSelectedUnclaimed(std::move(set));
    else
        model_->setSelectedLeftovers(std::move(set));
}

// ---- Notices -------------------------------------------------------------------------

QString AppsScreenState::rebuildableTitle() const
{
    const std::int64_t bytes = model_ ? model_->safeAppSupportBytes() : 0;
    return bytes >= 1 ? bytesText(bytes) + QStringLiteral(" of this is cache these apps rebuild") : QString();
}

bool AppsScreenState::showsReceipt() const
{
    return model_ && cleanup_screens::showsReceipt(model_->lastOutcome());
}


QVariantList AppsScreenState::progressReadout() const
{
    QVariantList out;
    if (model_)
        for (const auto& figure : apps::progressReadout(model_->appsProgress()))
            out.push_back(QVariantMap{{QStringLiteral("value"), figure.value}, {QStringLiteral("label"), figure.label}});
    return out;
}

QVariant AppsScreenState::progressFraction() const
{
    if (!model_ || model_->appsProgress().total < 1)
        return {};
    return double(model_->appsProgress().done) / double(model_->appsProgress().total);
}

// ---- Open rows and hover --------------------------------------------------------------

QStringList AppsScreenState::expanded() const
{
    return QStringList(expanded_.begin(), expanded_.end());
}

void AppsScreenState::toggleExpanded(const QString& bundlePath)
{
    if (expanded_.erase(bundlePath)) {
        emit expandedChanged();
        return;
    }
    expanded_.insert(bundlePath);
    emit expandedChanged();
    if (model_)
        model_->preselectSafeSupportItems(bundlePath);
}

void AppsScreenState::enterRow(const QString& id)
{
    if (hovered_ != id) {
        hovered_ = id;
        emit hoveredChanged();
    }
}

void AppsScreenState::leaveRow(const QString& id)
{
    if (hovered_ == id) {
        hovered_.clear();
        emit hoveredChanged();
    }
}

// ---- Confirmations -------------------------------------------------------------------

const InstalledApp* AppsScreenState::app(const QString& bundlePath) const
{
    return model_ ? model_->findApp(bundlePath.toStdString()) : nullptr;
}

QVariantMap AppsScreenState::footer(const QString& bundlePath, const QStringList&) const
{
    const InstalledApp* found = app(bundlePath);
    if (!found)
        return {};
    const std::int64_t bytes = model_->selectedSupportBytes(*found);
    const FooterNote note = footerNote(bytes, model_->selectionIsAllSafe(*found), found->name);
    return QVariantMap{{QStringLiteral("note"), note.text},
                       {QStringLiteral("tone"), note.tone},
                       {QStringLiteral("clearTitle"), clearButtonTitle(bytes)},
                       {QStringLiteral("canClear"), bytes > 0 && !found->isSelf}};
}

void AppsScreenState::requestClear(const QString& bundlePath)
{
    if (const InstalledApp* found = app(bundlePath)) {
        confirmingClear_ = *found;
        emit confirmationsChanged();
        emit dialogTextsChanged();
    }
}

void AppsScreenState::requestUninstall(const QString& bundlePath)
{
    if (const InstalledApp* found = app(bundlePath)) {
        pendingUninstall_ = *found;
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
    const quint64 check = ++accessCheck_;
    const std::string path = pendingUninstall_->bundlePath;
    QPointer<AppsScreenState> self(this);
    runInBackground([self, check, path] {
        const bool needs = Trash::needsAdministrator(path);
        applyOnGuiThread(self, [check, needs](AppsScreenState& state) {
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
    if (model_ && pendingUninstall_)
        model_->uninstall(*pendingUninstall_);
    dismissUninstall();
}

void AppsScreenState::dismissUninstall()
{
    if (!pendingUninstall_)
        return;
    pendingUninstall_.reset();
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
    if (!confirmingClear_ || !model_)
        return {};
    return clearDataTitle(model_->selectedSupportBytes(*confirmingClear_), confirmingClear_->name);
}

QString AppsScreenState::clearMessage() const
{
    if (!confirmingClear_ || !model_)
        return {};
    return clearDataMessage(model_->selectedSupportItems(*confirmingClear_),
                            model_->selectionIsAllSafe(*confirmingClear_), confirmingClear_->name);
}

QString AppsScreenState::uninstallTitle() const
{
    return pendingUninstall_ ? apps::uninstallTitle(*pendingUninstall_) : QString();
}

QString AppsScreenState::uninstallMessage() const
{
    return pendingUninstall_ ? apps::uninstallMessage(*pendingUninstall_, needsAdministrator_) : QString();
}

QString AppsScreenState::uninstallButton() const
{
    return pendingUninstall_ ? uninstallButtonTitle(*pendingUninstall_) : QString();
}

QString AppsScreenState::leftoversTitle() const
{
    return model_ ? apps::leftoversTitle(model_->selectedLeftoverBytes()) : QString();
}

QString AppsScreenState::leftoversMessage() const
{
    return model_ ? apps::leftoversMessage(model_->selectedLeftoverLicences()) : QString();
}

QString AppsScreenState::unclaimedTitle() const
{
    return model_ ? apps::unclaimedTitle(model_->selectedUnclaimedBytes()) : QString();
}

QString AppsScreenState::unclaimedMessage() const
{
    return model_ ? apps::unclaimedMessage(model_->selectedUnclaimedLicences()) : QString();
}

QString AppsScreenState::iconSource(const QString& iconName, const QColor& fallbackTint)
{
    return AppIconProvider::sourceFor(iconName, fallbackTint);
}

} // namespace corvalinth::apps
