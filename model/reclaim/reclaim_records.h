/*
 * Wraps the reclaimable summary, its sources and the disk bands as read-only value types for QML.
 * Each record holds its own copy of the plain struct and works out what it returns on each call,
 * so a record is a snapshot: later measurements show only in a newly built one. Sources travel as
 * a list of variants, and byte counts leave as doubles.
 */
#pragma once

#include "model/reclaim/reclaimable.h"
#include "model/record_text.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// One source of the reclaimable summary, as QML reads it.
class ReclaimSourceRecord {
    // The byte getters return qint64 while their properties are double, the number type QML
    // scripts use; figures stay exact up to 2^53 bytes.
    Q_GADGET
    QML_VALUE_TYPE(reclaimSource)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double safe READ safe CONSTANT)
    Q_PROPERTY(double rebuilds READ rebuilds CONSTANT)
    Q_PROPERTY(double review READ review CONSTANT)
    Q_PROPERTY(double total READ total CONSTANT)
    Q_PROPERTY(bool measured READ measured CONSTANT)
    Q_PROPERTY(QString pane READ pane CONSTANT)
    Q_PROPERTY(bool countsInTotal READ countsInTotal CONSTANT)
    Q_PROPERTY(double heldBack READ heldBack CONSTANT)

public:
    ReclaimSourceRecord() = default;
    explicit ReclaimSourceRecord(ReclaimSource value) : value_(std::move(value)) {}
    QString id() const { return shownText(value_.id); }
    QString name() const { return shownText(value_.name); }
    qint64 safe() const { return value_.safe; }
    qint64 rebuilds() const { return value_.rebuilds; }
    qint64 review() const { return value_.review; }
    // Leaves heldBack out: safe 10, rebuilds 5, review 0 and heldBack 40 give 15.
    qint64 total() const { return value_.total(); }
    bool measured() const { return value_.measured; }
    QString pane() const { return shownText(value_.pane); }
    bool countsInTotal() const { return value_.countsInTotal; }
    qint64 heldBack() const { return value_.heldBack; }

private:
    ReclaimSource value_;
};

// The whole summary: its six sources in order and the totals over the
// sources that are measured and count.
class ReclaimableRecord {
    Q_GADGET
    QML_VALUE_TYPE(reclaimable)
    Q_PROPERTY(QVariantList sources READ sources CONSTANT)
    Q_PROPERTY(QStringList pending READ pending CONSTANT)
    Q_PROPERTY(double total READ total CONSTANT)
    Q_PROPERTY(double safe READ safe CONSTANT)
    Q_PROPERTY(double rebuilds READ rebuilds CONSTANT)
    Q_PROPERTY(double review READ review CONSTANT)

public:
    ReclaimableRecord() = default;
    explicit ReclaimableRecord(Reclaimable value) : value_(std::move(value)) {}
    // Builds a new list on each call, in the stored order, and includes the sources that are
    // unmeasured or do not count in the total.
    QVariantList sources() const
    {
        QVariantList out;
        for (const auto& s : value_.sources)
            out.push_back(QVariant::fromValue(ReclaimSourceRecord(s)));
        return out;
    }
    // The ids of the sources still to be measured before the total is complete.
    QStringList pending() const
    {
        QStringList out;
        // pending() returns a temporary vector, which the loop keeps alive until it ends.
        for (const auto& s : value_.pending())
            out.push_back(shownText(s.id));
        return out;
    }
    // The four sums walk the sources on each call and are 0 for a default record, which has none.
    qint64 total() const { return value_.total(); }
    qint64 safe() const { return value_.safe(); }
    qint64 rebuilds() const { return value_.rebuilds(); }
    qint64 review() const { return value_.review(); }
    const Reclaimable& value() const { return value_; }

private:
    Reclaimable value_;
};

// The coloured bands of the disk bar, in bytes.
class DiskBandsRecord {
    Q_GADGET
    QML_VALUE_TYPE(diskBands)
    Q_PROPERTY(double safe READ safe CONSTANT)
    Q_PROPERTY(double rebuilds READ rebuilds CONSTANT)
    Q_PROPERTY(double review READ review CONSTANT)

public:
    DiskBandsRecord() = default;
    // The bands arrive already clamped by diskBands(), so their sum does not exceed the used bytes
    // given there.
    explicit DiskBandsRecord(DiskBands value) : value_(value) {}
    qint64 safe() const { return value_.safe; }
    qint64 rebuilds() const { return value_.rebuilds; }
    qint64 review() const { return value_.review; }

private:
    DiskBands value_;
};

} // namespace corvalinth::model
