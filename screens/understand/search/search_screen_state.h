// What the search screen shows, worked out from the one model: the chips,
// the status line, the state of the content and the hits to list. The
// largest files of the loaded tree are walked on a worker; a walk that comes
// back for a tree that is no longer loaded is dropped.
#pragma once

#include "model/node_ref.h"
#include "screens/understand/search/search_chips_model.h"
#include "storage/search/search_hit.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::screens::understand::search {

class SearchScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractListModel* chips READ chips CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString contentKind READ contentKind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString action READ action NOTIFY changed)
    Q_PROPERTY(QVariantList hits READ hits NOTIFY changed)
    Q_PROPERTY(bool hasTree READ hasTree NOTIFY changed)
    Q_PROPERTY(QString queryText READ queryText NOTIFY changed)

public:
    explicit SearchScreenState(QObject* parent = nullptr);

    SearchChipsModel* chips() { return &chips_; }
    QString statusText() const;
    QString contentKind() const;
    QString title() const { return content_.title; }
    QString symbol() const { return content_.symbol; }
    QString message() const { return content_.message; }
    QString action() const { return content_.action; }
    QVariantList hits() const;
    bool hasTree() const;
    QString queryText() const;

    // A click on the chip `id` as it was drawn.
    Q_INVOKABLE void clickChip(int id, bool wasOn);
    // Writes the query's text; every filter stays.
    Q_INVOKABLE void setQueryText(const QString& text);
    Q_INVOKABLE void scanHomeFolder();
    Q_INVOKABLE void showOnMap(const QByteArray& path);
    // For tests: whether a largest-files walk is out.
    bool walking() const { return walking_; }

signals:
    void changed();

private:
    void refresh();
    void walkLargest();
    std::optional<std::string> drilledFolder() const;

    model::AppModel* model_ = nullptr;
    SearchChipsModel chips_;
    struct Content {
        QString kind = QStringLiteral("empty");
        QString title, symbol, message, action;
    } content_;
    std::vector<SearchHit> largest_;
    const FileTree* largestOf_ = nullptr; // the tree `largest_` was walked over
    std::uint64_t walk_ = 0;
    bool walking_ = false;
};

} // namespace corvalinth::screens::understand::search
