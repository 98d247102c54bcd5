// The scan card's counters for QML, read from the model's scanProgress.
#pragma once

#include "model/scan_records.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::understand::scan {

class ScanCardText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ScanCardText(QObject* parent = nullptr);

    // {files, measured, rate, skipped}: the kit scan card's counter texts
    // (see scan_counters.h).
    Q_INVOKABLE static QVariantMap counters(const corvalinth::model::ScanProgressRecord& progress);
};

} // namespace corvalinth::screens::understand::scan
