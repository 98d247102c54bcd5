#pragma once

#include "kit/rows/keyed_rows.h"
#include "model/node_ref.h"
#include "overview_inputs.h"

#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::screens::understand::overview {

// Everything the overview page shows, worked out from the one AppModel, and
// the page's own passing state (layout width, chosen "What changed" view,
// expanded lists, hovered row, the open Empty Trash question). One is made
// with each overview page, so that state starts afresh every time the pane
// is shown. Every rule lives in the overview's *_rules files; this object
// gathers their inputs from the model and hands the results to QML.
class OverviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The page's own state.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool isWide READ isWide NOTIFY layoutChanged)
    Q_PROPERTY(int tileColumns READ tileColumns NOTIFY layoutChanged)
    Q_PROPERTY(bool showingGrowth READ showingGrowth NOTIFY viewChanged)
    Q_PROPERTY(QByteArray hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool confirmingEmpty READ confirmingEmpty WRITE setConfirmingEmpty NOTIFY confirmingEmptyChanged)

    // Disk card: the ring.
    Q_PROPERTY(double ringUsed READ ringUsed NOTIFY changed)
    Q_PROPERTY(double ringSafe READ ringSafe NOTIFY changed)
    Q_PROPERTY(double ringRebuilds READ ringRebuilds NOTIFY changed)
    Q_PROPERTY(double ringReview READ ringReview NOTIFY changed)
    Q_PROPERTY(double ringFree READ ringFree NOTIFY changed)
    Q_PROPERTY(double ringReserved READ ringReserved NOTIFY changed)
    Q_PROPERTY(bool critical READ critical NOTIFY changed)
    Q_PROPERTY(QString ringHelp READ ringHelp NOTIFY changed)
    Q_PROPERTY(QString ringAccessibleName READ ringAccessibleName NOTIFY changed)
    Q_PROPERTY(QString ringFreeFigure READ ringFreeFigure NOTIFY changed)
    Q_PROPERTY(QString ringFreeCaption READ ringFreeCaption NOTIFY changed)
    Q_PROPERTY(QString ringNote READ ringNote NOTIFY changed)

    // Disk card: the reclaim column.
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(bool showsFigure READ showsFigure NOTIFY changed)
    Q_PROPERTY(QString figureNumber READ figureNumber NOTIFY changed)
    Q_PROPERTY(QString figureUnit READ figureUnit NOTIFY changed)
    Q_PROPERTY(QString kicker READ kicker NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    // {label, help, primary, index}
    Q_PROPERTY(QVariantList actions READ actions NOTIFY actionsChanged)
    // {cost ("rebuilds"/"review"), title, subtitle, figure, help}
    Q_PROPERTY(QVariantList legend READ legend NOTIFY legendChanged)

    // The Empty Trash question.
    Q_PROPERTY(QString emptyTrashTitle READ emptyTrashTitle NOTIFY changed)
    Q_PROPERTY(QString emptyTrashMessage READ emptyTrashMessage NOTIFY changed)

    // Source tiles: {id, name, symbol, tint (theme colour name), look
    // ("measuring"/"measured"/"notMeasured"), progressText, figure,
    // figureIsEmpty, stateText, note, buttons: [{action, label, enabled}]}
    // Keyed by id.
    Q_PROPERTY(corvalinth::kit::KeyedRows* tiles READ tiles CONSTANT)

    // Banners and foot notes.
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool scanFailed READ scanFailed NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)
    Q_PROPERTY(bool showsPartialBanner READ showsPartialBanner NOTIFY changed)
    Q_PROPERTY(QString partialScanText READ partialScanText NOTIFY changed)
    Q_PROPERTY(QString otherVolumesNote READ otherVolumesNote NOTIFY changed)
    Q_PROPERTY(QString growthNote READ growthNote NOTIFY changed)
    Q_PROPERTY(bool showsFootNotes READ showsFootNotes NOTIFY changed)

    // Biggest items: {key, index, path, name, size, sizeText, isDirectory, help}.
    Q_PROPERTY(bool showsBiggest READ showsBiggest NOTIFY changed)
    Q_PROPERTY(QString biggestTitle READ biggestTitle NOTIFY changed)
    Q_PROPERTY(corvalinth::kit::KeyedRows* biggestRows READ biggestRows CONSTANT)

    // What changed.
    Q_PROPERTY(bool showsChanges READ showsChanges NOTIFY changed)
    Q_PROPERTY(QString changeDetail READ changeDetail NOTIFY changed)
    // {window, name, help, selected}, keyed by window; then whether the
    // growth chip shows.
    Q_PROPERTY(corvalinth::kit::KeyedRows* windowChips READ windowChips CONSTANT)
    Q_PROPERTY(bool showsGrowthChip READ showsGrowthChip NOTIFY changed)
    Q_PROPERTY(bool showsArrivalLists READ showsArrivalLists NOTIFY changed)
    Q_PROPERTY(QString nothingNewText READ nothingNewText NOTIFY changed)
    Q_PROPERTY(QString totalsFigure READ totalsFigure NOTIFY changed)
    Q_PROPERTY(QString totalsCaption READ totalsCaption NOTIFY changed)
    // Change rows: {key, path, name, suffix, figure}, keyed by the exact path.
    Q_PROPERTY(corvalinth::kit::KeyedRows* folderRows READ folderRows CONSTANT)
    Q_PROPERTY(corvalinth::kit::KeyedRows* fileRows READ fileRows CONSTANT)
    Q_PROPERTY(corvalinth::kit::KeyedRows* growthRows READ growthRows CONSTANT)
    Q_PROPERTY(QString undatedNote READ undatedNote NOTIFY changed)
    Q_PROPERTY(QString moreLabel READ moreLabel NOTIFY changed)

public:
    explicit OverviewState(QObject* parent = nullptr);
    // Tests hand in the model they made; QML uses the application's.
    explicit OverviewState(model::AppModel* model, QObject* parent = nullptr);
    ~OverviewState() override;

    static constexpr double kWideFrom = 820;

    double width() const { return width_; }
    void setWidth(double width);
    bool isWide() const { return width_ >= kWideFrom; }
    int tileColumns() const { return isWide() ? 4 : 2; }
    bool showingGrowth() const { return showingGrowth_; }
    QByteArray hovered() const { return hovered_; }
    // Whether the row of these path bytes is hovered. QML compares bytes
    // here; a binding reads `hovered` first so it follows the changes.
    Q_INVOKABLE bool isHovered(const QByteArray& path) const { return !hovered_.isEmpty() && hovered_ == path; }
    bool confirmingEmpty() const { return confirmingEmpty_; }
    void setConfirmingEmpty(bool value);

    double ringUsed() const { return ringUsed_; }
    double ringSafe() const { return ringSafe_; }
    double ringRebuilds() const { return ringRebuilds_; }
    double ringReview() const { return ringReview_; }
    double ringFree() const { return ringFree_; }
    double ringReserved() const { return ringReserved_; }
    bool critical() const { return critical_; }
    QString ringHelp() const { return ringHelp_; }
    QString ringAccessibleName() const { return ringAccessibleName_; }
    QString ringFreeFigure() const { return ringFreeFigure_; }
    QString ringFreeCaption() const { return ringFreeCaption_; }
    QString ringNote() const { return ringNote_; }
    QString headline() const { return headline_; }
    bool showsFigure() const { return showsFigure_; }
    QString figureNumber() const { return figureNumber_; }
    QString figureUnit() const { return figureUnit_; }
    QString kicker() const { return kicker_; }
    QString explanation() const { return explanation_; }
    QVariantList actions() const { return actions_; }
    QVariantList legend() const { return legend_; }
    QString emptyTrashTitle() const { return emptyTrashTitle_; }
    QString emptyTrashMessage() const { return emptyTrashMessage_; }
    kit::KeyedRows* tiles() { return &tiles_; }
    bool scanning() const { return scanning_; }
    bool scanFailed() const { return scanFailed_; }
    QString failureMessage() const { return failureMessage_; }
    bool showsPartialBanner() const { return showsPartialBanner_; }
    QString partialScanText() const { return partialScanText_; }
    QString otherVolumesNote() const { return otherVolumesNote_; }
    QString growthNote() const { return growthNote_; }
    bool showsFootNotes() const { return !otherVolumesNote_.isEmpty() || !growthNote_.isEmpty(); }
    bool showsBiggest() const { return showsBiggest_; }
    QString biggestTitle() const { return biggestTitle_; }
    kit::KeyedRows* biggestRows() { return &biggestRows_; }
    bool showsChanges() const { return showsChanges_; }
    QString changeDetail() const { return changeDetail_; }
    kit::KeyedRows* windowChips() { return &windowChips_; }
    bool showsGrowthChip() const { return showsGrowthChip_; }
    bool showsArrivalLists() const { return showsArrivalLists_; }
    QString nothingNewText() const { return nothingNewText_; }
    QString totalsFigure() const { return totalsFigure_; }
    QString totalsCaption() const { return totalsCaption_; }
    kit::KeyedRows* folderRows() { return &folderRows_; }
    kit::KeyedRows* fileRows() { return &fileRows_; }
    kit::KeyedRows* growthRows() { return &growthRows_; }
    QString undatedNote() const { return undatedNote_; }
    QString moreLabel() const { return moreLabel_; }

    // The width of a biggest item's bar in `available` points.
    Q_INVOKABLE double barWidth(double size, double available) const;

    // Actions.
    Q_INVOKABLE void scanHomeFolder();
    Q_INVOKABLE void measureRest();
    // A button of the reclaim column's action bar, by its index.
    Q_INVOKABLE void runAction(int index);
    // A legend entry: "rebuilds" or "review".
    Q_INVOKABLE void openLargest(const QString& cost);
    // A tile's button: "measure", "review", "scanHome", "openTrash", "emptyTrash".
    Q_INVOKABLE void tileAction(const QString& tileID, const QString& action);
    Q_INVOKABLE void chooseWindow(const QString& window);
    Q_INVOKABLE void showGrowth();
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void openBiggest(int index);
    Q_INVOKABLE void openStorageMap();
    // The question's "Empty Trash" button.
    Q_INVOKABLE void emptyTrash();
    Q_INVOKABLE void scanAgain();
    // Hover: leaving clears only a path that is still this row's.
    Q_INVOKABLE void enterRow(const QByteArray& path);
    Q_INVOKABLE void leaveRow(const QByteArray& path);
    // A row's context menu: the page keeps one menu for all its rows.
    // The path as bytes where the row has them, so any file name is reached.
    Q_INVOKABLE void requestRowMenu(const QVariant& path) { emit rowMenuRequested(path); }

signals:
    // The texts and flags; each list below has its own signal, sent only
    // when the list really changes, so views are not rebuilt for nothing.
    void changed();
    void actionsChanged();
    void legendChanged();
    void layoutChanged();
    void viewChanged();
    void hoveredChanged();
    void confirmingEmptyChanged();
    // Asks the page to hand these to the desktop.
    void openTrashRequested();
    void showInFolderRequested(const QByteArray& path);
    void rowMenuRequested(const QVariant& path);

private:
    // Stores a list and sends its signal when it differs from the old one.
    void storeList(QVariantList& field, QVariantList value, void (OverviewState::*signal)());
    void follow();
    void refresh();
    void refreshDiskCard();
    void refreshTiles();
    void refreshBanners();
    void refreshBiggest();
    void refreshChanges();
    void openPane(const QString& raw);

    QPointer<model::AppModel> model_;
    // What each part of the page read from the model, bound in follow().
    QProperty<overview::DiskCardInputs> diskCard_;
    QProperty<overview::TileFacts> tileFacts_;
    QProperty<overview::BannerInputs> banners_;
    QProperty<overview::BiggestInputs> biggest_;
    QProperty<overview::ChangeInputs> changes_;
    std::vector<QPropertyNotifier> followers_;
    double width_ = 0;
    bool showingGrowth_ = false;
    bool changeExpanded_ = false;
    QByteArray hovered_;
    bool confirmingEmpty_ = false;

    double ringUsed_ = 0, ringSafe_ = 0, ringRebuilds_ = 0, ringReview_ = 0, ringFree_ = 0, ringReserved_ = 0;
    bool critical_ = false;
    QString ringHelp_, ringAccessibleName_, ringFreeFigure_, ringFreeCaption_, ringNote_;
    QString headline_;
    bool showsFigure_ = false;
    QString figureNumber_, figureUnit_, kicker_, explanation_;
    QVariantList actions_, legend_;
    std::vector<int> actionKinds_;
    std::vector<QString> actionSources_;
    QString emptyTrashTitle_, emptyTrashMessage_;
    kit::KeyedRows tiles_{QStringLiteral("id")};
    bool scanning_ = false, scanFailed_ = false;
    QString failureMessage_;
    bool showsPartialBanner_ = false;
    QString partialScanText_, otherVolumesNote_, growthNote_;
    bool showsBiggest_ = false;
    QString biggestTitle_;
    kit::KeyedRows biggestRows_{QStringLiteral("key")};
    std::vector<model::NodeRef> biggestNodes_;
    qint64 largest_ = 1;
    bool showsChanges_ = false;
    QString changeDetail_;
    kit::KeyedRows windowChips_{QStringLiteral("window")};
    bool showsGrowthChip_ = false, showsArrivalLists_ = false;
    QString nothingNewText_, totalsFigure_, totalsCaption_;
    kit::KeyedRows folderRows_{QStringLiteral("key")};
    kit::KeyedRows fileRows_{QStringLiteral("key")};
    kit::KeyedRows growthRows_{QStringLiteral("key")};
    QString undatedNote_, moreLabel_;
};

} // namespace corvalinth::screens::understand::overview
