// The QML modules the clean-up screen tests load, linked in statically.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvalinth_CleanupPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
