#pragma once

#include "model/disk_info.h"
#include "model/node_ref.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvalinth::screens::understand::map {

// The kinds of the key: the direct children's sizes added up per display
// kind, biggest total first (stable), at most eight.
std::vector<FileKind> kindBreakdown(const FileNode* folder);
// "snapshots and purgeable space[, <n> unreadable folder(s)]."
QString measuredExplanation(std::int64_t unreadableCount);
// "<problem> — not counted in any total above" / "<problem> — skipped, so totals exclude it".
QString problemText(const ScanProblem& problem);

// What the storage map's inspector shows of one node: every text, figure
// and choice of the panel, worked out from its inputs whenever one changes.
// The panel in QML only lays these out.
class MapInspection : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Inputs.
    Q_PROPERTY(corvalinth::model::NodeRef node READ node WRITE setNode NOTIFY inputsChanged)
    Q_PROPERTY(corvalinth::model::NodeRef currentFolder READ currentFolder WRITE setCurrentFolder NOTIFY inputsChanged)
    Q_PROPERTY(corvalinth::model::NodeRef root READ root WRITE setRoot NOTIFY inputsChanged)
    Q_PROPERTY(QString scanRootPath READ scanRootPath WRITE setScanRootPath NOTIFY inputsChanged)
    Q_PROPERTY(bool restoredIsPartial READ restoredIsPartial WRITE setRestoredIsPartial NOTIFY inputsChanged)
    // Follows the model's count by itself; tests set it.
    Q_PROPERTY(double unreadableCount READ unreadableCountAsReal WRITE setUnreadableCountAsReal NOTIFY inputsChanged)
    // The model's volume: what the system reports in use is its `used`, the
    // figure every other screen shows, once it was measured at the scan root.
    Q_PROPERTY(corvalinth::model::DiskInfo volume READ volume WRITE setVolume NOTIFY inputsChanged)

    // Outputs.
    Q_PROPERTY(bool hasNode READ hasNode NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title NOTIFY inputsChanged)
    Q_PROPERTY(bool showsShare READ showsShare NOTIFY inputsChanged)
    Q_PROPERTY(QString shareCaption READ shareCaption NOTIFY inputsChanged)
    Q_PROPERTY(QString shareText READ shareText NOTIFY inputsChanged)
    Q_PROPERTY(double shareFraction READ shareFraction NOTIFY inputsChanged)
    Q_PROPERTY(int displayKind READ displayKind NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY inputsChanged)
    Q_PROPERTY(bool showsOpen READ showsOpen NOTIFY inputsChanged)
    Q_PROPERTY(bool showsMeasured READ showsMeasured NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList measuredFacts READ measuredFacts NOTIFY inputsChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList largest READ largest NOTIFY inputsChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList keyKinds READ keyKinds NOTIFY inputsChanged)

public:
    explicit MapInspection(QObject* parent = nullptr);

    model::NodeRef node() const { return node_; }
    void setNode(const model::NodeRef& v);
    model::NodeRef currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const model::NodeRef& v);
    model::NodeRef root() const { return root_; }
    void setRoot(const model::NodeRef& v);
    QString scanRootPath() const { return scanRootPath_; }
    void setScanRootPath(const QString& v);
    bool restoredIsPartial() const { return restoredIsPartial_; }
    void setRestoredIsPartial(bool v);
    qint64 unreadableCount() const { return unreadableCount_; }
    void setUnreadableCount(qint64 v);
    model::DiskInfo volume() const { return volume_; }
    void setVolume(const model::DiskInfo& v);
    // QML's numbers are doubles.
    double unreadableCountAsReal() const { return static_cast<double>(unreadableCount_); }
    void setUnreadableCountAsReal(double v) { setUnreadableCount(static_cast<qint64>(v)); }

    bool hasNode() const { return !node_.isNull(); }
    QString title() const { return node_.name(); }
    bool showsShare() const;
    QString shareCaption() const;
    QString shareText() const;
    double shareFraction() const;
    int displayKind() const;
    QVariantList facts() const;
    bool showsOpen() const;
    bool showsMeasured() const;
    QVariantList measuredFacts() const;
    QString explanation() const { return measuredExplanation(unreadableCount_); }
    QVariantList largest() const;
    QString problem() const;
    QVariantList keyKinds() const;

signals:
    void inputsChanged();

private:
    model::NodeRef node_;
    model::NodeRef currentFolder_;
    model::NodeRef root_;
    QString scanRootPath_;
    bool restoredIsPartial_ = false;
    qint64 unreadableCount_ = 0;
    model::DiskInfo volume_;
};

} // namespace corvalinth::screens::understand::map
