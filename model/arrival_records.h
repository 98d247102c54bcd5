/*
 * Wraps the recent-file results in small value types that QML can read. Each record owns a copy of
 * its source struct and converts a field when it is read, so strings become display text and sizes
 * become doubles. The properties are constant and a gadget has no signals, so new figures reach
 * QML by handing it a new record.
 */
#pragma once

#include "model/record_text.h"
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/history/arrivals.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// Recent-file totals of a folder in the day, week and month windows.
class ArrivalsRecord {
    Q_GADGET
    QML_VALUE_TYPE(arrivals)
    Q_PROPERTY(double dayBytes READ dayBytes CONSTANT)
    Q_PROPERTY(double weekBytes READ weekBytes CONSTANT)
    Q_PROPERTY(double monthBytes READ monthBytes CONSTANT)
    Q_PROPERTY(int dayCount READ dayCount CONSTANT)
    Q_PROPERTY(int weekCount READ weekCount CONSTANT)
    Q_PROPERTY(int monthCount READ monthCount CONSTANT)
    Q_PROPERTY(int undated READ undated CONSTANT)

public:
    // QML value types must be default constructible, so each record here keeps this constructor
    // beside the explicit one.
    ArrivalsRecord() = default;
    explicit ArrivalsRecord(const Arrivals& value) : value_(value) {}
    // Sizes pass as double, QML's number type, which is exact for whole numbers up to 2^53 bytes.
    double dayBytes() const { return value_.dayBytes; }
    double weekBytes() const { return value_.weekBytes; }
    double monthBytes() const { return value_.monthBytes; }
    int dayCount() const { return value_.dayCount; }
    int weekCount() const { return value_.weekCount; }
    int monthCount() const { return value_.monthCount; }
    int undated() const { return value_.undated; }
    // For C++ callers only, as it is neither a property nor invokable. The reference lasts as long
    // as the record.
    const Arrivals& value() const { return value_; }

private:
    Arrivals value_;
};

// One row of the recently arrived files list.
class ArrivalListingRecord {
    Q_GADGET
    QML_VALUE_TYPE(arrivalListing)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(double bytes READ bytes CONSTANT)
    Q_PROPERTY(QDateTime created READ created CONSTANT)

public:
    ArrivalListingRecord() = default;
    // Taken by value and moved, so a caller handing over a temporary avoids copying its strings.
    explicit ArrivalListingRecord(ArrivalListing value) : value_(std::move(value)) {}
    QString name() const { return shownText(value_.name); }
    QString path() const { return shownText(value_.path); }
    double bytes() const { return value_.bytes; }
    // Takes the raw tick count as seconds, so `created` must keep one-second ticks. A count of
    // 86400 gives 2 January 1970, 00:00 UTC, expressed in local time.
    QDateTime created() const { return QDateTime::fromSecsSinceEpoch(value_.created.time_since_epoch().count()); }
    const ArrivalListing& value() const { return value_; }

private:
    ArrivalListing value_;
};

// One folder where many of the window's recent files landed.
class ArrivalFolderRecord {
    Q_GADGET
    QML_VALUE_TYPE(arrivalFolder)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double bytes READ bytes CONSTANT)
    Q_PROPERTY(double fileCount READ fileCount CONSTANT)

public:
    ArrivalFolderRecord() = default;
    explicit ArrivalFolderRecord(ArrivalRollup::Entry value) : value_(std::move(value)) {}
    // Display text; value().path is the stored string itself.
    QString path() const { return shownText(value_.path); }
    QString name() const { return shownText(value_.name); }
    double bytes() const { return value_.bytes; }
    double fileCount() const { return value_.fileCount; }
    const ArrivalRollup::Entry& value() const { return value_; }

private:
    ArrivalRollup::Entry value_;
};

} // namespace corvalinth::model
