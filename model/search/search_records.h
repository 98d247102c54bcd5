/*
 * Carries the search query and its hits between C++ and QML as value types. The query travels both
 * ways: a setter changes only the record's own copy, and the search sees the change when that copy
 * is written back to SearchState, which passes value() to setQuery and ignores an equal query.
 * Hits travel one way and are read-only.
 */
#pragma once

#include "model/record_text.h"
#include "storage/search/search_hit.h"
#include "storage/search/search_query.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// QML's view of the one search query. Each field can be written from QML
// (`AppModel.search.query.text = "x"`); the write goes back through the
// search's setter, which runs the search when the query changed.
// `olderThanDays` is undefined when no age filter is set.
class SearchQueryRecord {
    Q_GADGET
    QML_VALUE_TYPE(searchQuery)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(double minimumSize READ minimumSize WRITE setMinimumSize)
    Q_PROPERTY(QList<int> kinds READ kinds WRITE setKinds)
    Q_PROPERTY(bool foldersOnly READ foldersOnly WRITE setFoldersOnly)
    Q_PROPERTY(QVariant olderThanDays READ olderThanDays WRITE setOlderThanDays)
    Q_PROPERTY(bool isEmpty READ isEmpty)

public:
    SearchQueryRecord() = default;
    explicit SearchQueryRecord(SearchQuery value) : value_(std::move(value)) {}

    QString text() const { return shownText(value_.text); }
    void setText(const QString& text) { value_.text = text.toStdString(); }
    double minimumSize() const { return value_.minimumSize; }
    // The cast drops a fraction: 1536.7 is stored as 1536.
    void setMinimumSize(double bytes) { value_.minimumSize = static_cast<std::int64_t>(bytes); }
    QList<int> kinds() const
    {
        QList<int> out;
        for (FileKind k : value_.kinds)
            out.push_back(static_cast<int>(k));
        return out;
    }
    void setKinds(const QList<int>& kinds)
    {
        // The list replaces the earlier choice instead of adding to it; an empty list leaves no
        // kinds set.
        value_.kinds.clear();
        // The range is checked before the cast to eight bits, which would wrap: 256 would become 0
        // and -1 would become 255, and either could then pass for a kind the caller never named.
        // Numbers in range that match no kind are skipped too.
        for (int k : kinds)
            if (k >= 0 && k < 256)
                if (auto kind = fileKindFromRawValue(static_cast<std::uint8_t>(k)))
                    value_.kinds.insert(*kind);
    }
    bool foldersOnly() const { return value_.foldersOnly; }
    void setFoldersOnly(bool on) { value_.foldersOnly = on; }
    QVariant olderThanDays() const { return value_.olderThanDays ? QVariant(*value_.olderThanDays) : QVariant(); }
    void setOlderThanDays(const QVariant& days)
    {
        bool ok = false;
        const int value = days.toInt(&ok);
        // Only a value that converts to an int sets the filter: 30 or "30" stores 30, while
        // undefined, null or "abc" removes it. Zero is stored as a filter of 0 days, which is not
        // the same as no filter.
        value_.olderThanDays = (days.isValid() && !days.isNull() && ok) ? std::optional<int>(value) : std::nullopt;
    }
    bool isEmpty() const { return value_.isEmpty(); }

    const SearchQuery& value() const { return value_; }
    friend bool operator==(const SearchQueryRecord& a, const SearchQueryRecord& b) { return a.value_ == b.value_; }

private:
    SearchQuery value_;
};

// One search result. `path` is the hit's bytes, for acting on it;
// `shownPath` only to show.
class SearchHitRecord {
    Q_GADGET
    QML_VALUE_TYPE(searchHit)
    Q_PROPERTY(QByteArray path READ path CONSTANT)
    Q_PROPERTY(QString shownPath READ shownPath CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(double size READ size CONSTANT)
    Q_PROPERTY(bool isDirectory READ isDirectory CONSTANT)
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(int relevance READ relevance CONSTANT)
    Q_PROPERTY(double containedMatches READ containedMatches CONSTANT)
    Q_PROPERTY(double containedBytes READ containedBytes CONSTANT)

public:
    SearchHitRecord() = default;
    explicit SearchHitRecord(SearchHit value) : value_(std::move(value)) {}
    // Bytes are copied without decoding, so a file name that is not valid UTF-8 still leads back
    // to its file. Text from shownPath must not be used for that.
    QByteArray path() const { return QByteArray::fromStdString(value_.path); }
    QString shownPath() const { return shownText(value_.path); }
    QString name() const { return shownText(value_.name); }
    double size() const { return value_.size; }
    bool isDirectory() const { return value_.isDirectory; }
    int kind() const { return static_cast<int>(value_.kind); }
    int relevance() const { return value_.relevance; }
    double containedMatches() const { return value_.containedMatches; }
    double containedBytes() const { return value_.containedBytes; }
    const SearchHit& value() const { return value_; }

private:
    // Held by value, so a record stays readable after SearchState has replaced its results.
    SearchHit value_;
};

} // namespace corvalinth::model
