/*
 * Builds the map's spoken and visible English phrases from nodes and plain values, keeping no
 * state. Node names pass through nodeName() on their way from the tree's bytes to a QString.
 */
#include "screens/understand/map/map_texts.h"

#include "storage/tree/file_tree.h"
#include "storage/format/size_format.h"

#include <cmath>
#include <cstdio>

namespace corvalinth::screens::understand::map {

QString nodeName(const FileNode& node)
{
    const std::string_view n = node.name();
    // The length is passed because a string_view need not end in a zero byte. Bytes that are not
    // valid UTF-8 become replacement characters, so the result is for display and cannot be relied
    // on to find the file again.
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

namespace text {

QString accessibilityDescription(const FileNode& node, const FileNode& folder)
{
    QString kind =
        node.isDirectory()
            ? QStringLiteral("folder")
            : QString::fromUtf8(title(node.kind()).data(), static_cast<qsizetype>(title(node.kind()).size())).toLower();
    QString share = QStringLiteral("unknown share");
    // A folder of size 0 has no meaningful share, and the test also avoids dividing by zero.
    if (folder.size() > 0) {
        char text[48];
        // Rounded to a whole number: 1 byte of 3 reads "33 percent", and 2 of 1000 read "0
        // percent".
        std::snprintf(text, sizeof text, "%.0f percent",
                      static_cast<double>(node.size()) / static_cast<double>(folder.size()) * 100);
        share = QString::fromLatin1(text);
    }
    return nodeName(node) + QStringLiteral(", ") + kind + QStringLiteral(", ")
           + QString::fromStdString(formatBytes(node.size())) + QStringLiteral(", ") + share + QStringLiteral(" of ")
           + nodeName(folder);
}

QString accessibilityHint(const FileNode& node)
{
    return node.isDirectory() ? QStringLiteral("Selects this folder. Use the actions to open it.")
                              : QStringLiteral("Selects this file.");
}

QString openActionName(const FileNode& node)
{
    return node.isDirectory() ? QStringLiteral("Open") : QStringLiteral("Show in Folder");
}

QString canvasLabel(const FileNode* folder)
{
    return QStringLiteral("Storage map of ") + (folder ? nodeName(*folder) : QStringLiteral("nothing"));
}

QString depthHelp(int depth)
{
    // Each arg() fills the lowest marker left, so the number must come before the word. Only 1
    // takes the singular; 0 reads "0 levels".
    return QStringLiteral("Draw %1 %2 inside each folder")
        .arg(depth)
        .arg(depth == 1 ? QStringLiteral("level") : QStringLiteral("levels"));
}

QString headerHint(bool listMode)
{
    return listMode ? QStringLiteral("Right-click a row for options")
                    : QStringLiteral("Right-click a tile for options");
}

} // namespace text
} // namespace corvalinth::screens::understand::map
