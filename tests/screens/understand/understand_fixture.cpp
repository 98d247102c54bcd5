// The QML modules the understand tests load, linked in statically.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
