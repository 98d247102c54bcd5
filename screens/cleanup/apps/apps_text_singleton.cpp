#include "apps_text_singleton.h"

#include "apps_texts.h"

namespace corvalinth::screens::cleanup::apps {

AppsText* AppsText::create(QQmlEngine*, QJSEngine*)
{
    return new AppsText; // one per engine, owned by it
}

QString AppsText::leftoversHeaderDetail(bool searchWasComplete)
{
    return apps::leftoversHeaderDetail(searchWasComplete);
}

} // namespace corvalinth::screens::cleanup::apps
