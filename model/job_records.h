/*
 * Value types that carry job results and counters to QML. The record classes keep the C++ value as
 * it came and convert on each read: counts to doubles, strings to text fit to show, failures to
 * maps. `RemovalProgress` holds its QML-ready fields directly. The properties are CONSTANT and
 * have no change signals, so a new state reaches QML as a new record, not as a change within one.
 */
#pragma once

#include "cleanup/apps/app_records.h"
#include "cleanup/duplicates/duplicate_finder.h"
#include "model/record_text.h"
#include "storage/trash/trash.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// What the home Trash holds.
class TrashContentsRecord {
    Q_GADGET
    QML_VALUE_TYPE(trashContents)
    Q_PROPERTY(double items READ items CONSTANT)
    Q_PROPERTY(double bytes READ bytes CONSTANT)
    Q_PROPERTY(bool isUnreadable READ isUnreadable CONSTANT)

public:
    // QML requires its value types to be default-constructible, so each type here can exist
    // without a result.
    TrashContentsRecord() = default;
    explicit TrashContentsRecord(const Trash::Contents& value) : value_(value) {}
    double items() const { return value_.items; }
    // An `int` property would end at 2147483647 bytes, about 2.1 GB; a double is exact for whole
    // numbers up to 2^53.
    double bytes() const { return value_.bytes; }
    bool isUnreadable() const { return value_.isUnreadable; }

private:
    Trash::Contents value_;
};

// The counters of a running application measurement.
class AppScanProgressRecord {
    Q_GADGET
    QML_VALUE_TYPE(appScanProgress)
    Q_PROPERTY(QString status READ status CONSTANT)
    Q_PROPERTY(int done READ done CONSTANT)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(double bytesInCurrent READ bytesInCurrent CONSTANT)

public:
    AppScanProgressRecord() = default;
    explicit AppScanProgressRecord(AppScanProgress value) : value_(std::move(value)) {}
    // Converted at each read; `value_` keeps the original string.
    QString status() const { return shownText(value_.status); }
    int done() const { return value_.done; }
    int total() const { return value_.total; }
    double bytesInCurrent() const { return value_.bytesInCurrent; }

private:
    AppScanProgress value_;
};

// Progress of a running removal: items done of total, the item being moved
// and what the removal is about.
struct RemovalProgress {
    Q_GADGET
    QML_VALUE_TYPE(removalProgress)
    Q_PROPERTY(int done MEMBER done CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString current MEMBER current CONSTANT)
    Q_PROPERTY(QString subject MEMBER subject CONSTANT)

public:
    int done = 0;
    // A fresh record reads 0 of 0, so a share computed from it must allow for a zero total.
    int total = 0;
    QString current;
    QString subject;
    // All four fields count: a new `current` makes the record differ even while `done` stands
    // still.
    friend bool operator==(const RemovalProgress&, const RemovalProgress&) = default;
};

// The receipt of a removal or of emptying the Trash.
class TrashOutcomeRecord {
    Q_GADGET
    QML_VALUE_TYPE(trashOutcome)
    Q_PROPERTY(QVariantList moved READ moved CONSTANT)
    Q_PROPERTY(QVariantList failed READ failed CONSTANT)
    Q_PROPERTY(QString subject READ subject CONSTANT)
    Q_PROPERTY(double reclaimed READ reclaimed CONSTANT)
    Q_PROPERTY(bool isPermanent READ isPermanent CONSTANT)
    Q_PROPERTY(QVariant enumerationError READ enumerationError CONSTANT)

public:
    TrashOutcomeRecord() = default;
    explicit TrashOutcomeRecord(Trash::Outcome value) : value_(std::move(value)) {}
    // What moved, each path as its bytes.
    QVariantList moved() const
    {
        // The list is built anew on every read, so a caller that loops over it should fetch it
        // once.
        QVariantList out;
        for (const auto& path : value_.moved)
            out.push_back(QByteArray::fromStdString(path));
        return out;
    }
    // Each failure as {path, shownPath, reason}: `path` is the bytes, for
    // acting on the item, `shownPath` the text to show.
    QVariantList failed() const
    {
        QVariantList out;
        for (const auto& f : value_.failed)
            out.push_back(QVariantMap{{QStringLiteral("path"), QByteArray::fromStdString(f.path)},
                                      {QStringLiteral("shownPath"), shownText(f.path)},
                                      {QStringLiteral("reason"), shownText(f.reason)}});
        return out;
    }
    QString subject() const { return shownText(value_.subject); }
    double reclaimed() const { return value_.reclaimed; }
    bool isPermanent() const { return value_.isPermanent; }
    QVariant enumerationError() const
    {
        // No error gives an invalid QVariant, which QML sees as undefined; an error with an empty
        // message is still a string and so stays distinct from none.
        return value_.enumerationError ? QVariant(shownText(*value_.enumerationError)) : QVariant();
    }
    // The reference points into this record and ends with it; copy the outcome when the record is
    // a temporary.
    const Trash::Outcome& value() const { return value_; }

private:
    Trash::Outcome value_;
};

} // namespace corvalinth::model
