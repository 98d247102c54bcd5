/*
 * Finds the SVG resource for a symbol name in a table fixed at compile time. symbolResourcePath
 * looks the name up and builds the path that renderSymbol then loads, while symbolNames lists the
 * names from the same table. A new symbol needs both an entry here and an SVG at the matching
 * resource path, as nothing here checks that the file exists. The table is never written to, so
 * lookups from several threads need no lock.
 */
#include "kit/symbols/symbol_table.h"

#include <array>

namespace corvalinth::kit {
namespace {

// One table entry. Both views point at string literals, which last as long as the program, so the
// entry owns nothing.
struct SymbolFile {
    // Must be unique in the table: a lookup stops at the first match, so a second entry of the
    // same name would never be reached, yet symbolNames would list it twice.
    std::string_view name;
    // Folder and file name without the extension, which the lookup adds. Names may share a file,
    // as "iphone" and "candybarphone" do, and a ".fill" name may use an outline drawing, as
    // "cpu.fill" does.
    std::string_view file;
};

// Each symbol name the screens use, and the vendored SVG drawn for it
// (outline or filled form, under svg/).
constexpr std::array kSymbols{
    SymbolFile{"app.badge", "outline/apps"},
    SymbolFile{"app.dashed", "outline/square-dashed"},
    SymbolFile{"archivebox", "outline/archive"},
    SymbolFile{"arrow.clockwise", "outline/rotate-clockwise"},
    SymbolFile{"arrow.down", "outline/arrow-down"},
    SymbolFile{"arrow.down.right", "outline/arrow-down-right"},
    SymbolFile{"arrow.right", "outline/arrow-right"},
    SymbolFile{"arrow.triangle.branch", "outline/git-branch"},
    SymbolFile{"arrow.trianglehead.2.clockwise.rotate.90", "outline/refresh"},
    SymbolFile{"arrow.up", "outline/arrow-up"},
    SymbolFile{"arrow.up.right.circle.fill", "filled/circle-arrow-up-right"},
    SymbolFile{"brain.head.profile", "outline/brain"},
    SymbolFile{"bubble.left.and.bubble.right.fill", "filled/messages"},
    SymbolFile{"candybarphone", "outline/device-mobile"},
    SymbolFile{"chart.pie", "outline/chart-pie"},
    SymbolFile{"checkmark", "outline/check"},
    SymbolFile{"checkmark.circle.fill", "filled/circle-check"},
    SymbolFile{"checkmark.seal", "outline/rosette-discount-check"},
    SymbolFile{"checkmark.seal.fill", "filled/rosette-discount-check"},
    SymbolFile{"chevron.compact.right", "outline/chevron-compact-right"},
    SymbolFile{"chevron.down", "outline/chevron-down"},
    SymbolFile{"chevron.left.forwardslash.chevron.right", "outline/code"},
    SymbolFile{"chevron.up", "outline/chevron-up"},
    SymbolFile{"clock.arrow.circlepath", "outline/history"},
    SymbolFile{"cpu.fill", "outline/cpu"},
    SymbolFile{"cube.box", "outline/box"},
    SymbolFile{"cube.box.fill", "filled/box"},
    SymbolFile{"doc.badge.plus", "outline/file-plus"},
    SymbolFile{"doc.on.doc", "outline/copy"},
    SymbolFile{"doc.on.doc.fill", "filled/copy"},
    SymbolFile{"doc.text", "outline/file-text"},
    SymbolFile{"doc.zipper", "outline/file-zip"},
    SymbolFile{"dot.radiowaves.up.forward", "outline/broadcast"},
    SymbolFile{"exclamationmark.magnifyingglass", "outline/zoom-exclamation"},
    SymbolFile{"exclamationmark.triangle", "outline/alert-triangle"},
    SymbolFile{"exclamationmark.triangle.fill", "filled/alert-triangle"},
    SymbolFile{"externaldrive", "outline/server"},
    SymbolFile{"eye", "outline/eye"},
    SymbolFile{"folder", "outline/folder"},
    SymbolFile{"folder.badge.plus", "outline/folder-plus"},
    SymbolFile{"folder.fill", "filled/folder"},
    SymbolFile{"gearshape", "outline/settings"},
    SymbolFile{"globe", "outline/world"},
    SymbolFile{"hammer", "outline/hammer"},
    SymbolFile{"hammer.fill", "outline/hammer"},
    SymbolFile{"hourglass", "outline/hourglass"},
    SymbolFile{"icloud", "outline/cloud"},
    SymbolFile{"info.circle", "outline/info-circle"},
    SymbolFile{"internaldrive.fill", "filled/database"},
    SymbolFile{"iphone", "outline/device-mobile"},
    SymbolFile{"key", "outline/key"},
    SymbolFile{"line.3.horizontal.decrease", "outline/filter"},
    SymbolFile{"line.3.horizontal.decrease.circle.fill", "filled/filter"},
    SymbolFile{"list.bullet", "outline/list"},
    SymbolFile{"lock", "outline/lock"},
    SymbolFile{"lock.fill", "filled/lock"},
    SymbolFile{"lock.shield", "outline/shield-lock"},
    SymbolFile{"magnifyingglass", "outline/search"},
    SymbolFile{"memorychip.fill", "outline/cpu-2"},
    SymbolFile{"opticaldiscdrive", "outline/disc"},
    SymbolFile{"paintpalette.fill", "filled/palette"},
    SymbolFile{"pin.fill", "filled/pin"},
    SymbolFile{"play.rectangle", "outline/movie"},
    SymbolFile{"questionmark.folder", "outline/folder-question"},
    SymbolFile{"scope", "outline/target"},
    SymbolFile{"shippingbox", "outline/package"},
    SymbolFile{"shippingbox.fill", "filled/package"},
    SymbolFile{"sparkles", "outline/sparkles"},
    SymbolFile{"square.grid.3x3.topleft.filled", "filled/layout-grid"},
    SymbolFile{"square.stack.3d.up.fill", "filled/stack-2"},
    SymbolFile{"stop.circle", "outline/circle-square"},
    SymbolFile{"stop.fill", "filled/player-stop"},
    SymbolFile{"trash", "outline/trash"},
    SymbolFile{"trash.fill", "filled/trash"},
    SymbolFile{"waveform.path.ecg", "outline/activity-heartbeat"},
    SymbolFile{"wifi", "outline/wifi"},
    SymbolFile{"wrench.and.screwdriver", "outline/tools"},
    SymbolFile{"wrench.and.screwdriver.fill", "outline/tools"},
    SymbolFile{"xmark", "outline/x"},
    SymbolFile{"xmark.circle.fill", "filled/circle-x"},
};

} // namespace

// Gives "trash.fill" the path ":/corvalinth/kit/symbols/filled/trash.svg", where the leading ":/"
// points into Qt's resource system. The path is built without opening it, so a missing file only
// shows later, when symbolSvg reads nothing and renderSymbol returns a null image.
std::optional<QString> symbolResourcePath(std::string_view name)
{
    // A plain scan from the top does not depend on the entries being sorted.
    for (const SymbolFile& symbol : kSymbols) {
        // The whole name has to match, case included, so "folder" does not pick up "folder.fill".
        // The file's length is passed along below because a string view does not promise a closing
        // zero.
        if (symbol.name == name)
            return QStringLiteral(":/corvalinth/kit/symbols/")
                   + QString::fromLatin1(symbol.file.data(), qsizetype(symbol.file.size())) + QStringLiteral(".svg");
    }
    // renderSymbol turns this into a null image, so an unknown name is not an error here.
    return std::nullopt;
}

// The caller owns the vector, but the views in it point at the table's literals and stay valid
// after the vector is gone.
std::vector<std::string_view> symbolNames()
{
    std::vector<std::string_view> names;
    names.reserve(kSymbols.size());
    for (const SymbolFile& symbol : kSymbols)
        names.push_back(symbol.name);
    return names;
}

} // namespace corvalinth::kit
