// A QML engine that finds the program's own modules (linked in statically).
#pragma once

#include <QQmlEngine>

namespace corvalinth::testing {

// Adds the import path the program's modules are compiled under.
inline void addProgramImportPath(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace corvalinth::testing
