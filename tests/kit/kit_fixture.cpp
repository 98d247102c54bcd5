// The kit's QML module is linked in statically: import its plugin once. The
// kit's tests load no other module of this program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
