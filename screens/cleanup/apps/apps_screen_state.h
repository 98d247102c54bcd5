#pragma once

#include "apps_texts.h"
#include "keyed_rows_model.h"
#include "cleanup/apps/app_records.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::screens::cleanup::apps {

// The apps screen's own view state (the chosen tab, the filter, open rows,
// the row under the pointer, the open confirmation) and everything it shows
// made ready from the model: the rows of each tab, the count line, the
// selection bar's inputs and the texts of the confirmations. Changes to
// applications and selections go through the model.
// The apps screen's own view state (the chosen tab, the filter, open rows,
// the row under the pointer, the open confirmation) and everything it shows
// made ready from the model: the rows of each tab as list models keyed by
// desktop id (applications) or path bytes (support items, leftovers,
// unclaimed folders), the count line, the selection bar's inputs and the
// texts of the confirmations. Changes to applications and selections go
// through the model; QML hands back a row's key, never its label.
class AppsScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY viewChanged)
    Q_PROPERTY(QString currentTab READ currentTab NOTIFY viewChanged)
    Q_PROPERTY(QVariantList availableTabs READ availableTabs NOTIFY viewChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY viewChanged)
    Q_PROPERTY(bool showSystemApps READ showSystemApps WRITE setShowSystemApps NOTIFY viewChanged)
    Q_PROPERTY(corvalinth::screens::cleanup::apps::KeyedRowsModel* appRows READ appRows CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::apps::KeyedRowsModel* leftoverRows READ leftoverRows CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::apps::KeyedRowsModel* unclaimedRows READ unclaimedRows CONSTANT)
    Q_PROPERTY(QColor appPartColor READ appPartColor CONSTANT)
    Q_PROPERTY(QColor dataPartColor READ dataPartColor CONSTANT)
    Q_PROPERTY(QString countLine READ countLine NOTIFY viewChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY viewChanged)
    Q_PROPERTY(double selectionBytes READ selectionBytes NOTIFY viewChanged)
    Q_PROPERTY(QString selectionNote READ selectionNote NOTIFY viewChanged)
    Q_PROPERTY(QString rebuildableTitle READ rebuildableTitle NOTIFY viewChanged)
    Q_PROPERTY(bool showsReceipt READ showsReceipt NOTIFY viewChanged)
    Q_PROPERTY(QStringList movedLines READ movedLines NOTIFY viewChanged)
    Q_PROPERTY(QString receiptDetail READ receiptDetail NOTIFY viewChanged)
    Q_PROPERTY(QVariantList progressReadout READ progressReadout NOTIFY viewChanged)
    Q_PROPERTY(QVariant progressFraction READ progressFraction NOTIFY viewChanged)
    Q_PROPERTY(bool confirmingClear READ confirmingClear NOTIFY confirmationsChanged)
    Q_PROPERTY(bool pendingUninstall READ pendingUninstall NOTIFY confirmationsChanged)
    Q_PROPERTY(
        bool confirmingLeftovers READ confirmingLeftovers WRITE setConfirmingLeftovers NOTIFY confirmationsChanged)
    Q_PROPERTY(
        bool confirmingUnclaimed READ confirmingUnclaimed WRITE setConfirmingUnclaimed NOTIFY confirmationsChanged)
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
    void setModel(model::AppModel* model);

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

    KeyedRowsModel* appRows() const { return appRows_; }
    KeyedRowsModel* leftoverRows() const { return leftoverRows_; }
    KeyedRowsModel* unclaimedRows() const { return unclaimedRows_; }
    // The support items of one application (null for an unknown one).
    KeyedRowsModel* supportRows(const QByteArray& desktopID) const;
    // The split bar's two parts: the app and its data.
    static QColor appPartColor();
    static QColor dataPartColor();
    QString countLine() const;
    int selectionCount() const;
    double selectionBytes() const;
    QString selectionNote() const;
    QString rebuildableTitle() const;
    bool showsReceipt() const;
    // What the last removal moved, by the names the rows showed.
    QStringList movedLines() const;
    // The receipt's detail, and after an uninstall what of the app stayed
    // (its shared program or its release folder).
    QString receiptDetail() const;
    QVariantList progressReadout() const;
    QVariant progressFraction() const;

    QByteArray hovered() const { return hovered_; }
    bool isExpanded(const QByteArray& desktopID) const { return expanded_.count(desktopID) > 0; }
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

    // Rows and buttons, by the row's key: an application's desktop id, a
    // support item's, leftover's or unclaimed folder's path bytes.
    Q_INVOKABLE void toggleExpanded(const QByteArray& desktopID);
    Q_INVOKABLE void enterRow(const QByteArray& key);
    Q_INVOKABLE void leaveRow(const QByteArray& key);
    Q_INVOKABLE void requestClear(const QByteArray& desktopID);
    Q_INVOKABLE void requestUninstall(const QByteArray& desktopID);
    Q_INVOKABLE void confirmClear();
    Q_INVOKABLE void dismissClear();
    Q_INVOKABLE void confirmUninstall();
    Q_INVOKABLE void dismissUninstall();
    Q_INVOKABLE void deselectAll();
    Q_INVOKABLE void confirmSelection();
    Q_INVOKABLE void confirmLeftovers();
    Q_INVOKABLE void confirmUnclaimed();
    Q_INVOKABLE void toggleSupportItem(const QByteArray& path);
    Q_INVOKABLE void toggleLeftover(const QByteArray& path, bool unclaimed);
    Q_INVOKABLE static QString iconSource(const QString& iconName, const QColor& fallbackTint);

signals:
    void viewChanged();
    void confirmationsChanged();
    void dialogTextsChanged();

private:
    void changed();
    void refreshApps();
    void refreshLeftovers();
    void checkUninstallAccess();
    void rememberNames();
    const InstalledApp* app(const QByteArray& desktopID) const;
    KeyedRowsModel::Row appRow(const InstalledApp& app);
    KeyedRowsModel::Row leftoverRow(const Leftover& item, bool unclaimed, const std::set<std::string>& ticked) const;

    QPointer<model::AppModel> model_;
    KeyedRowsModel* appRows_;
    KeyedRowsModel* leftoverRows_;
    KeyedRowsModel* unclaimedRows_;
    std::map<QByteArray, KeyedRowsModel*> supportRows_; // by desktop id, kept while the app is listed
    Tab tab_ = Tab::apps;
    QString query_;
    bool showSystemApps_ = false;
    std::set<QByteArray> expanded_;
    QByteArray hovered_;
    std::optional<InstalledApp> confirmingClear_;
    std::optional<InstalledApp> pendingUninstall_;
    bool needsAdministrator_ = false;
    quint64 accessCheck_ = 0;
    bool confirmingLeftovers_ = false;
    bool confirmingUnclaimed_ = false;
    std::map<std::string, std::string> names_; // every item shown, by path, for the receipt
    QString armedKeptNote_;   // the uninstall on its way: what of it stays
    QString receiptKeptNote_; // the shown receipt's: what of the app stayed
};

} // namespace corvalinth::screens::cleanup::apps
