// The status views' texts for QML: each call hands the model's value to one
// of the tested rules in status_texts.h.
#pragma once

#include "model/job_records.h"
#include "model/scan_records.h"
#include "model/scan_state.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// The receipt and banner functions take the model's value or null (what
// QML holds for "none" while a view is being torn down) and treat null as
// an empty record.
class StatusText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StatusText(QObject* parent = nullptr);

    Q_INVOKABLE static bool receiptIsSuccess(const QVariant& outcome);
    Q_INVOKABLE static QString receiptTitle(const QVariant& outcome);
    Q_INVOKABLE static QString receiptDetail(const QVariant& outcome);
    Q_INVOKABLE static QString receiptMovedHeading(const QVariant& outcome);
    Q_INVOKABLE static QString receiptFailureHeading(const QVariant& outcome);
    Q_INVOKABLE static bool receiptOffersOpenTrash(const QVariant& outcome);
    Q_INVOKABLE static QStringList receiptFailureLines(const QVariant& outcome);

    Q_INVOKABLE static QString removalBannerTitle(const QVariant& progress);
    Q_INVOKABLE static QString removalBannerDetail(const QVariant& progress);
    Q_INVOKABLE static int removalBannerDone(const QVariant& progress);
    Q_INVOKABLE static int removalBannerBarTotal(const QVariant& progress);

    Q_INVOKABLE static QString stalledFoldersNotice(int stalledCount);
    // The scan card's counters as texts: files, measured, rate, skipped
    // ("" when nothing was skipped).
    Q_INVOKABLE static QVariantMap scanCounters(const corvalinth::ScanProgressRecord& progress);
    Q_INVOKABLE static bool isScanning(const corvalinth::ScanState& state);
    // `fraction` may be undefined (no track is shown then).
    Q_INVOKABLE static double workingTrackFill(const QVariant& fraction, double width, double height);
    Q_INVOKABLE static QString workingPercent(const QVariant& fraction);

    Q_INVOKABLE static QString selectionCountText(qint64 count, const QString& noun);
    Q_INVOKABLE static QString moveToTrashHelp(const QString& noun);

    Q_INVOKABLE static QString lockupVersionText();
    Q_INVOKABLE static QString lockupAccessibleName();
    Q_INVOKABLE static QString lockupHelp();
    // The three tiles, each {x, y, width, height, radius, color} in `color`
    // at the tile's opacity.
    Q_INVOKABLE static QVariantList brandTiles(double size, const QColor& color);

    Q_INVOKABLE static double sizeBarFill(double fraction, double width);
    Q_INVOKABLE static QVariantList splitBarSegmentWidths(const QVariantList& parts, qint64 total, double width);
    Q_INVOKABLE static int splitBarLegendFirstRow(const QVariantList& itemWidths, double spacing, double available);

    Q_INVOKABLE static QString trashRowDetail(const corvalinth::TrashContentsRecord& contents);
    Q_INVOKABLE static QString trashRowHelp(const corvalinth::TrashContentsRecord& contents);
    Q_INVOKABLE static QString trashRowAccessibleName(const corvalinth::TrashContentsRecord& contents);
    Q_INVOKABLE static bool trashRowLooksFull(const corvalinth::TrashContentsRecord& contents);

    Q_INVOKABLE static QString scanMenuHelp(bool wholeDiskByDefault);
};

} // namespace corvalinth::kit
