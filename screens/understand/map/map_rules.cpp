/*
 * Gives QML its entry points to the map's rules: most calls pass straight to static functions of
 * MapScreenState. Text shortening is done here, by laying out candidate strings with QTextLayout
 * and bisecting on how much of the end to keep. Nothing is stored between calls except the one
 * object that create() returns.
 */
#include "screens/understand/map/map_rules.h"

#include "screens/understand/map/map_screen_state.h"

#include <QJSEngine>
#include <QTextLayout>

namespace corvalinth::screens::understand::map {

MapRules* MapRules::create(QQmlEngine*, QJSEngine*)
{
    static MapRules* rules = [] {
        auto* made = new MapRules();
        // Without this the QML engine could delete the object, leaving the static pointer dangling
        // for the next call.
        QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
        return made;
    }();
    return rules;
}

double MapRules::inspectorWidth(double bodyWidth)
{
    return MapScreenState::inspectorWidth(bodyWidth);
}

QString MapRules::depthHelp(int depth)
{
    return MapScreenState::depthHelp(depth);
}

QString MapRules::compactBytes(double bytes)
{
    return MapScreenState::compactBytes(bytes);
}

QString MapRules::rootCrumbTitle(const QString& scanRootPath)
{
    return MapScreenState::rootCrumbTitle(scanRootPath);
}

QString MapRules::canvasLabel(const model::NodeRef& folder)
{
    return MapScreenState::canvasLabel(folder);
}

void MapRules::openLargestChild(const model::NodeRef& inspected, const model::NodeRef& child)
{
    MapScreenState::openLargestChild(model::AppModel::instance(), inspected, child);
}

namespace {
int wrappedLines(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how many characters this line takes, so it must be set before the next
        // createLine().
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString ellipsisAndTail(const QString& text, qsizetype tail)
{
    qsizetype from = text.size() - tail;
    // Never start inside a surrogate pair.
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate())
        ++from;
    return QStringLiteral("\u2026") + text.mid(from);
}
} // namespace

QString MapRules::headTruncated(const QString& text, const QFont& font, double width, int lines)
{
    // Written as !(width > 0) so that a NaN width also returns the text whole.
    if (!(width > 0) || lines < 1 || wrappedLines(text, font, width) <= lines)
        return text;
    // The longest tail that fits: fewer characters never need more lines.
    qsizetype fits = 0;
    // The whole text has already failed, so it is the upper bound. With 10 characters of which 6
    // fit, the middles are 5 (fits), 7 (too long) and 6 (fits), and the loop stops at 6. A tail of
    // 0 is never measured: if nothing longer fits, the ellipsis alone is returned.
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (wrappedLines(ellipsisAndTail(text, middle), font, width) <= lines)
            fits = middle;
        else
            tooLong = middle;
    }
    return ellipsisAndTail(text, fits);
}

} // namespace corvalinth::screens::understand::map
