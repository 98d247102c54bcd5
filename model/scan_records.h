/*
 * Wraps the scan counters and the growth entries as value types that QML can read. Each record
 * holds its struct by value and converts on reading: paths and names go through shownText, numbers
 * are returned as double. No property has a setter or a change signal, so new figures reach QML as
 * a new record.
 */
#pragma once

#include "model/record_text.h"
#include "storage/history/growth.h"
#include "storage/scan/scan_event.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// QML's view of the live counters of a scan.
class ScanProgressRecord {
    Q_GADGET
    QML_VALUE_TYPE(scanProgress)
    Q_PROPERTY(double filesSeen READ filesSeen CONSTANT)
    Q_PROPERTY(double bytesSeen READ bytesSeen CONSTANT)
    Q_PROPERTY(QString currentPath READ currentPath CONSTANT)
    Q_PROPERTY(QString narrationPath READ narrationPath CONSTANT)
    Q_PROPERTY(double skipped READ skipped CONSTANT)
    Q_PROPERTY(double elapsed READ elapsed CONSTANT)

public:
    // QML must be able to default-construct a value type.
    ScanProgressRecord() = default;
    explicit ScanProgressRecord(ScanProgress value) : value_(std::move(value)) {}
    double filesSeen() const { return value_.filesSeen; }
    // QML numbers are doubles: totals above the 2,147,483,647 of an int property still pass, and
    // whole numbers stay exact up to 2^53.
    double bytesSeen() const { return value_.bytesSeen; }
    QString currentPath() const { return shownText(value_.currentPath); }
    QString narrationPath() const { return shownText(value_.narrationPath); }
    double skipped() const { return value_.skipped; }
    double elapsed() const { return value_.elapsed; }
    const ScanProgress& value() const { return value_; }

private:
    ScanProgress value_;
};

// One folder that grew since the previous scan of the same root.
class GrowthEntryRecord {
    Q_GADGET
    QML_VALUE_TYPE(growthEntry)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double previous READ previous CONSTANT)
    Q_PROPERTY(double current READ current CONSTANT)
    Q_PROPERTY(bool previousKnown READ previousKnown CONSTANT)

public:
    GrowthEntryRecord() = default;
    explicit GrowthEntryRecord(GrowthEntry value) : value_(std::move(value)) {}
    QString path() const { return shownText(value_.path); }
    QString name() const { return shownText(value_.name); }
    double previous() const { return value_.previous; }
    double current() const { return value_.current; }
    bool previousKnown() const { return value_.previousKnown; }
    // For C++ callers that need the path as stored; path() and name() give text for showing.
    const GrowthEntry& value() const { return value_; }

private:
    GrowthEntry value_;
};

} // namespace corvalinth::model
