#pragma once

#include "apps_texts.h"
#include "cleanup/apps/app_records.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>
#include <string>

namespace corvalinth {
class AppModel;
}

namespace corvalinth::apps {

// The apps screen's own view state (the chosen tab, the filter, open rows,
// the row under the pointer, the open confirmation) and everything it shows
// made ready from the model: the rows of each tab, the count line, the
// selection bar's inputs and the texts of the confirmations. Changes to
// applications and selections go through the model.
class AppsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY viewChanged)
    Q_PROPERTY(QString currentTab READ currentTab NOTIFY viewChanged)
    Q_PROPERTY(QVariantList availableTabs READ availableTabs NOTIFY viewChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY viewChanged)
    Q_PROPERTY(bool showSystemApps READ showSystemApps WRITE setShowSystemApps NOTIFY viewChanged)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(QVariantList leftovers READ leftovers NOTIFY viewChanged)
    Q_PROPERTY(QVariantList unclaimed READ unclaimed NOTIFY viewChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY viewChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY viewChanged)
    Q_PROPERTY(double selectionBytes READ selectionBytes NOTIFY viewChanged)
    Q_PROPERTY(QString selectionNote READ selectionNote NOTIFY viewChanged)
    Q_PROPERTY(QString rebuildableTitle READ rebuildableTitle NOTIFY viewChanged)
    Q_PROPERTY(bool showsReceipt READ showsReceipt NOTIFY viewChanged)
    Q_PROPERTY(QVariantList progressReadout READ progressReadout NOTIFY viewChanged)
    Q_PROPERTY(QVariant progressFraction READ progressFraction NOTIFY viewChanged)
    Q_PROPERTY(QStringList expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool confirmingClear READ confirmingClear NOTIFY confirmationsChanged)
    Q_PROPERTY(bool pendingUninstall READ pendingUninstall NOTIFY confirmationsChanged)
    Q_PROPERTY(bool confirmingLeftovers READ confirmingLeftovers WRITE setConfirmingLeftovers NOTIFY confirmationsChanged)
    Q_PROPERTY(bool confirmingUnclaimed READ confirmingUnclaimed WRITE setConfirmingUnclaimed NOTIFY confirmationsChanged)
    Q_PROPERTY(QString clearTitle READ clearTitle NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString clearMessage READ clearMessage NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString uninstallTitle READ uninstallTitle NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString uninstallMessage READ uninstallMessage NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString uninstallButton READ uninstallButton NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString leftoversTitle READ leftoversTitle NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString leftoversMessage READ leftoversMessage NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString unclaimedTitle READ unclaimedTitle NOTIFY dialogTextsChanged)
    Q_PROPERTY(QString unclaimedMessage READ unclaimedMessage NOTIFY dialogTextsChanged)

public:
    explicit AppsScreenState(QObject* parent = nullptr);
    // Tests and the default construction read the one model.
    void setModel(AppModel* model);

    void classBegin() override;
    void componentComplete() override {}

    QString tab() const { return tabRaw(tab_); }
    void setTab(const QString& raw);
    QString currentTab() const;
    QVariantList availableTabs() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    bool showSystemApps() const { return showSystemApps_; }
    void setShowSystemApps(bool on);

    QVariantList apps() const;
    QVariantList leftovers() const;
    QVariantList unclaimed() const;
    QString countLine() const;
    int selectionCount() const;
    double selectionBytes() const;
    QString selectionNote() const;
    QString rebuildableTitle() const;
    bool showsReceipt() const;
    QVariantList progressReadout() const;
    QVariant progressFraction() const;

    QStringList expanded() const;
    QString hovered() const { return hovered_; }
    bool confirmingClear() const { return confirmingClear_.has_value(); }
    bool pendingUninstall() const { return pendingUninstall_.has_value(); }
    bool confirmingLeftovers() const { return confirmingLeftovers_; }
    void setConfirmingLeftovers(bool on);
    bool confirmingUnclaimed() const { return confirmingUnclaimed_; }
    void setConfirmingUnclaimed(bool on);

    QString clearTitle() const;
    QString clearMessage() const;
    QString uninstallTitle() const;
    QString uninstallMessage() const;
    QString uninstallButton() const;
    QString leftoversTitle() const;
    QString leftoversMessage() const;
    QString unclaimedTitle() const;
    QString unclaimedMessage() const;

    // Rows and buttons.
    Q_INVOKABLE void toggleExpanded(const QString& bundlePath);
    Q_INVOKABLE void enterRow(const QString& id);
    Q_INVOKABLE void leaveRow(const QString& id);
    Q_INVOKABLE void requestClear(const QString& bundlePath);
    Q_INVOKABLE void requestUninstall(const QString& bundlePath);
    Q_INVOKABLE void confirmClear();
    Q_INVOKABLE void dismissClear();
    Q_INVOKABLE void confirmUninstall();
    Q_INVOKABLE void dismissUninstall();
    Q_INVOKABLE void deselectAll();
    Q_INVOKABLE void confirmSelection();
    Q_INVOKABLE void confirmLeftovers();
    Q_INVOKABLE void confirmUnclaimed();
    Q_INVOKABLE void toggleLeftover(const QString& path, bool unclaimed);
    // The open row's footer for an application: {note, tone, clearTitle, canClear}.
    // `selection` is only there so a binding re-reads it when the ticks change.
    Q_INVOKABLE QVariantMap footer(const QString& bundlePath, const QStringList& selection) const;
    Q_INVOKABLE static QString iconSource(const QString& iconName, const QColor& fallbackTint);

signals:
    void viewChanged();
    void appsChanged();
    void expandedChanged();
    void hoveredChanged();
    void confirmationsChanged();
    void dialogTextsChanged();

private:
    void changed();
    void checkUninstallAccess();
    const InstalledApp* app(const QString& bundlePath) const;
    QVariantMap appRow(const InstalledApp& app) const;
    QVariantMap leftoverRow(const Leftover& item) const;

    QPointer<AppModel> model_;
    Tab tab_ = Tab::apps;
    QString query_;
    bool showSystemApps_ = false;
    std::set<QString> expanded_;
    QString hovered_;
    std::optional<InstalledApp> confirmingClear_;
    std::optional<InstalledApp> pendingUninstall_;
    bool needsAdministrator_ = false;
    quint64 accessCheck_ = 0;
    bool confirmingLeftovers_ = false;
    bool confirmingUnclaimed_ = false;
};

} // namespace corvalinth::apps
