// The kit's QML module is linked in statically: import its plugin once.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
