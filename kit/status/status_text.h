// The status views' texts for QML: each call hands its plain inputs to one
// of the tested rules in status_texts.h.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

class StatusText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StatusText(QObject* parent = nullptr);

    Q_INVOKABLE static QString stalledFoldersNotice(int stalledCount);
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
};

} // namespace corvalinth::kit
