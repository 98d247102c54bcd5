#pragma once

#include <QDir>
#include <QString>

namespace corvalinth::testing {

// Where the Qt tests save the pictures of what they drew: the build's
// screenshot folder (never the folder the test happens to run in), made on
// first use.
inline QString screenshotFolder()
{
#ifdef CORVALINTH_SCREENSHOT_FOLDER
    const QString folder = QStringLiteral(CORVALINTH_SCREENSHOT_FOLDER);
#else
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
#endif
    QDir().mkpath(folder);
    return folder;
}

// The file a picture called `name` is saved as.
inline QString screenshotPath(const QString& name)
{
    return screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
}

} // namespace corvalinth::testing
