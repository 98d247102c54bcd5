#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::screens::understand::toolbar {

// The toolbar search field's view state and the popover's contents. The
// query, its results and the Find requests live in the model; this object
// follows them and decides when the popover shows.
class ToolbarSearchState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool showingResults READ showingResults WRITE setShowingResults NOTIFY showingResultsChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // "searching", "results" or "noMatch".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(QVariantList listedHits READ listedHits NOTIFY contentChanged)
    Q_PROPERTY(QString footerTitle READ footerTitle NOTIFY contentChanged)
    Q_PROPERTY(QString filterNote READ filterNote NOTIFY contentChanged)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY contentChanged)
    Q_PROPERTY(QString hitHelp READ hitHelp NOTIFY contentChanged)
    // The field's and the popover's corner radii.
    Q_PROPERTY(qreal fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(qreal popoverRadius READ popoverRadius CONSTANT)

public:
    // Follows the program's one model.
    explicit ToolbarSearchState(QObject* parent = nullptr);

    bool showingResults() const { return showingResults_; }
    // Writing false is how a dismissed popover reports back.
    void setShowingResults(bool on);
    QString text() const;
    QString content() const;
    QVariantList listedHits() const;
    QString footerTitle() const;
    QString filterNote() const;
    QString noMatchText() const;
    QString hitHelp() const;
    static qreal fieldRadius() { return 7; }
    static qreal popoverRadius() { return 10; }

    // An edit in the field: the query's text written through the model.
    Q_INVOKABLE void writeText(const QString& text);
    // The field's clear button: the text emptied, every filter kept.
    Q_INVOKABLE void clearText();
    // "Clear" in the filter note: every filter and the folder scope lifted,
    // the text kept.
    Q_INVOKABLE void clearFilters();
    // A click on a listed hit. Shows it on the map when the loaded tree holds
    // it and returns true; returns false when the caller should show it in
    // its folder instead.
    Q_INVOKABLE bool openHit(int index);
    // Return in the field, or the footer: the Search pane.
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE QString moreInside(double containedMatches) const;

signals:
    void showingResultsChanged();
    void textChanged();
    void contentChanged();
    // A Find request: the field takes the keyboard focus.
    void focusRequested();

private:
    void followQuery();
    void followPane();
    void followFocusRequest();

    QPointer<model::AppModel> model_;
    bool showingResults_ = false;
    std::string lastText_;
};

} // namespace corvalinth::screens::understand::toolbar
