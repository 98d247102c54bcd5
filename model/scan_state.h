#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// The state of the scan and of each secondary measurement (duplicates,
// developer junk, applications). A failure carries its message; two states
// are equal when the kind and, for a failure, the message are equal.
// The kinds of a scan state; QML names them ScanState.Idle, ScanState.Scanning, ...
namespace ScanStateKinds {
Q_NAMESPACE
QML_NAMED_ELEMENT(ScanState)
enum Kind { Idle, Scanning, Done, Failed };
Q_ENUM_NS(Kind)
} // namespace ScanStateKinds

class ScanState {
    Q_GADGET
    QML_VALUE_TYPE(scanState)
    Q_PROPERTY(corvalinth::model::ScanStateKinds::Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool isIdle READ isIdle CONSTANT)
    Q_PROPERTY(bool isScanning READ isScanning CONSTANT)
    Q_PROPERTY(bool isDone READ isDone CONSTANT)
    Q_PROPERTY(bool isFailed READ isFailed CONSTANT)

public:
    using Kind = ScanStateKinds::Kind;
    using enum ScanStateKinds::Kind;

    ScanState() = default;
    static ScanState idle() { return ScanState(Idle, {}); }
    static ScanState scanning() { return ScanState(Scanning, {}); }
    static ScanState done() { return ScanState(Done, {}); }
    static ScanState failed(const QString& message) { return ScanState(Failed, message); }

    Kind kind() const { return kind_; }
    QString message() const { return message_; }
    bool isIdle() const { return kind_ == Idle; }
    bool isScanning() const { return kind_ == Scanning; }
    bool isDone() const { return kind_ == Done; }
    bool isFailed() const { return kind_ == Failed; }

    friend bool operator==(const ScanState& a, const ScanState& b)
    {
        return a.kind_ == b.kind_ && (a.kind_ != Failed || a.message_ == b.message_);
    }

private:
    ScanState(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}
    Kind kind_ = Idle;
    QString message_;
};

} // namespace corvalinth::model
