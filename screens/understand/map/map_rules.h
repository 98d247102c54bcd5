#pragma once

#include "model/app_model.h"
#include "model/node_ref.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::screens::understand::map {

// The storage map screen's rules for QML: stateless, one instance.
class MapRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MapRules* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static double inspectorWidth(double bodyWidth);
    Q_INVOKABLE static QString depthHelp(int depth);
    Q_INVOKABLE static QString compactBytes(double bytes);
    Q_INVOKABLE static QString rootCrumbTitle(const QString& scanRootPath);
    Q_INVOKABLE static QString canvasLabel(const corvalinth::model::NodeRef& folder);
    Q_INVOKABLE static void openLargestChild(const corvalinth::model::NodeRef& inspected,
                                             const corvalinth::model::NodeRef& child);
    Q_INVOKABLE static corvalinth::model::NodeRef noNode() { return {}; }
    Q_INVOKABLE static QString nameOf(const corvalinth::model::NodeRef& node) { return node.name(); }
    // The root crumb's size: the root's, 0 without one.
    Q_INVOKABLE static double sizeOf(const corvalinth::model::NodeRef& node)
    {
        return static_cast<double>(node.size());
    }
    // `text` as it fits in `lines` lines of `width` in `font`, wrapped
    // anywhere: whole when it fits, else "…" and the longest tail that fits
    // (a path keeps its end, the part that names it).
    Q_INVOKABLE static QString headTruncated(const QString& text, const QFont& font, double width, int lines);

private:
    MapRules() = default;
};

} // namespace corvalinth::screens::understand::map
