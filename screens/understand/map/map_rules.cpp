#include "screens/understand/map/map_rules.h"

#include "screens/understand/map/map_screen_state.h"

#include <QJSEngine>

namespace corvalinth {

MapRules* MapRules::create(QQmlEngine*, QJSEngine*)
{
    static MapRules* rules = [] {
        auto* made = new MapRules();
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

QString MapRules::canvasLabel(const NodeRef& folder)
{
    return MapScreenState::canvasLabel(folder);
}

void MapRules::openLargestChild(const NodeRef& inspected, const NodeRef& child)
{
    MapScreenState::openLargestChild(AppModel::instance(), inspected, child);
}

} // namespace corvalinth
