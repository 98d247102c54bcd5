// What the in-app preview shows of one file: an image scaled to fit, the
// start of a text file, or else the item's facts. Read on a worker thread;
// a result for a path that is no longer asked for is dropped.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace corvalinth::kit {

struct PreviewContent {
    enum class Kind { Missing, Image, Text, Facts };
    Kind kind = Kind::Missing;
    QString text;     // the start of a text file
    QString typeName; // the type's description ("PNG image")
    std::int64_t bytes = 0;
    QDateTime modified;
    bool isFolder = false;
    bool mayOpen = false; // may be handed to the default program
};

// Reads the facts and, for text, the first `textLimit` bytes (cut at a
// whole character). Blocking: call it off the GUI thread.
PreviewContent readPreviewContent(const QByteArray& path, int textLimit = 16 * 1024);

class PreviewLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    Q_PROPERTY(QString typeName READ typeName NOTIFY contentChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY contentChanged)
    Q_PROPERTY(QDateTime modified READ modified NOTIFY contentChanged)
    Q_PROPERTY(bool mayOpen READ mayOpen NOTIFY contentChanged)
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY contentChanged)
    Q_PROPERTY(QString name READ name NOTIFY pathChanged)

public:
    explicit PreviewLoader(QObject* parent = nullptr);

    QByteArray path() const { return path_; }
    void setPath(const QByteArray& path);
    // Reads `path` afresh, also when it is the item shown: a file
    // previewed again after it changed shows what it holds now.
    Q_INVOKABLE void read(const QByteArray& path);
    bool loading() const { return loading_; }
    QString kind() const;
    QString text() const { return content_.text; }
    QString typeName() const { return content_.typeName; }
    QString sizeText() const;
    QDateTime modified() const { return content_.modified; }
    bool mayOpen() const { return content_.mayOpen; }
    QUrl imageSource() const;
    QString name() const;

signals:
    void pathChanged();
    void contentChanged();

private:
    QByteArray path_;
    PreviewContent content_;
    bool loading_ = false;
    std::uint64_t request_ = 0;
};

} // namespace corvalinth::kit
