/*
 * Works out the texts, rows and yes/no answers shown for one chosen node of the storage map.
 * Setters store an input and emit one shared signal; nothing derived is cached, so the derived
 * getters recompute from the current inputs when read. The share and measured getters first ask
 * their matching shows... method, which also guards their dereferences and the division. Rules
 * that need no object state sit in free functions, and rows leave as variant maps whose string
 * keys the reader has to match.
 */
#include "screens/understand/map/map_inspection.h"

#include "model/app_model.h"

#include "screens/understand/map/map_painter.h"
#include "screens/understand/map/map_texts.h"
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cstdio>

namespace corvalinth::screens::understand::map {

namespace {

constexpr std::size_t kKeyKinds = 8;
constexpr std::size_t kLargestChildren = 6;

QString bytesText(std::int64_t bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

QString countText(std::int64_t count)
{
    return QString::fromStdString(formatCount(count));
}

QString kindTitle(FileKind kind)
{
    const std::string_view t = title(kind);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QVariantMap fact(const QString& label, const QString& value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

} // namespace

// A null folder gives an empty list, so callers may pass an unset current folder. Only direct
// children are visited; a subfolder adds its whole size to its display kind.
std::vector<FileKind> kindBreakdown(const FileNode* folder)
{
    if (!folder)
        return {};
    std::array<std::int64_t, kFileKindCount> totals{};
    // Kept apart from the totals so that a kind whose children are all zero bytes is still listed.
    std::array<bool, kFileKindCount> seen{};
    for (const FileNode* child : folder->children()) {
        const auto k = static_cast<std::size_t>(draw::displayKind(*child));
        totals[k] += child->size();
        seen[k] = true;
    }
    std::vector<FileKind> kinds;
    // Kinds are collected in enum order, which the stable sort then keeps for ties: totals of 10,
    // 30 and 30 for kinds 0, 1 and 2 come out as 1, 2, 0.
    for (int k = 0; k < kFileKindCount; ++k)
        if (seen[static_cast<std::size_t>(k)])
            kinds.push_back(static_cast<FileKind>(k));
    std::stable_sort(kinds.begin(), kinds.end(), [&](FileKind a, FileKind b) {
        return totals[static_cast<std::size_t>(a)] > totals[static_cast<std::size_t>(b)];
    });
    // Cut only after sorting, so the kinds dropped are the ones with the smallest totals.
    if (kinds.size() > kKeyKinds)
        kinds.resize(kKeyKinds);
    return kinds;
}

QString measuredExplanation(std::int64_t unreadableCount)
{
    QStringList parts{QStringLiteral("file system metadata and deleted files still held open")};
    // A count of zero or below leaves the folder part out, and the sentence ends after the fixed
    // text.
    if (unreadableCount > 0)
        parts << QString::fromStdString(countedNoun(unreadableCount, "unreadable folder"));
    return parts.join(QStringLiteral(", ")) + QStringLiteral(".");
}

// Permission errors get their own ending; every other kind of problem is worded as skipped.
QString problemText(const ScanProblem& problem)
{
    const QString what = QString::fromStdString(problem.description());
    return what
           + (problem.kind == ScanProblem::Kind::permissionDenied ? QStringLiteral(" — not counted in any total above")
                                                                  : QStringLiteral(" — skipped, so totals exclude it"));
}

MapInspection::MapInspection(QObject* parent) : QObject(parent)
{
    // The model's count is a 64-bit property QML tooling cannot type, so it
    // is followed here rather than bound in QML.
    if (model::AppModel* model = model::AppModel::instance()) {
        // Read once here because the signal reports only later changes. Without a model instance
        // the count stays 0 until it is set.
        unreadableCount_ = model->unreadableCount();
        // With this object as the context, Qt drops the connection when either side is destroyed,
        // so the captured pointers are not used after that.
        connect(model, &model::AppModel::unreadableCountChanged, this,
                [this, model] { setUnreadableCount(model->unreadableCount()); });
    }
}

// Generates one setter per input. The signal goes out on every call, even for an equal value, and
// since it is the notifier of every property, one call makes QML read all bound outputs again.
#define CORVALINTH_INSPECTION_SETTER(Name, member, Type)                                                               \
    void MapInspection::Name(Type v)                                                                                   \
    {                                                                                                                  \
        member = v;                                                                                                    \
        emit inputsChanged();                                                                                          \
    }
CORVALINTH_INSPECTION_SETTER(setNode, node_, const model::NodeRef&)
CORVALINTH_INSPECTION_SETTER(setCurrentFolder, currentFolder_, const model::NodeRef&)
CORVALINTH_INSPECTION_SETTER(setRoot, root_, const model::NodeRef&)
CORVALINTH_INSPECTION_SETTER(setScanRootPath, scanRootPath_, const QString&)
CORVALINTH_INSPECTION_SETTER(setRestoredIsPartial, restoredIsPartial_, bool)
CORVALINTH_INSPECTION_SETTER(setUnreadableCount, unreadableCount_, qint64)
CORVALINTH_INSPECTION_SETTER(setVolume, volume_, const model::DiskInfo&)
#undef CORVALINTH_INSPECTION_SETTER

bool MapInspection::showsShare() const
{
    // The size test keeps the later division away from zero; a parent of 0 bytes shows no share at
    // all.
    return !node_.isNull() && node_->parent() && node_->parent()->size() >= 1;
}

QString MapInspection::shareCaption() const
{
    return showsShare() ? QStringLiteral("Share of ") + nodeName(*node_->parent()) : QString();
}

double MapInspection::shareFraction() const
{
    if (!showsShare())
        return 0;
    const double share = static_cast<double>(node_->size()) / static_cast<double>(node_->parent()->size());
    // The clamp keeps the bar within its track if a child's size exceeds its parent's.
    return std::clamp(share, 0.0, 1.0);
}

QString MapInspection::shareText() const
{
    if (!showsShare())
        return {};
    char text[32];
    // One decimal: 25 bytes of a 200-byte parent give 0.125 and the text 12.5%.
    std::snprintf(text, sizeof text, "%.1f%%", shareFraction() * 100);
    return QString::fromLatin1(text);
}

int MapInspection::displayKind() const
{
    return node_.isNull() ? 0 : static_cast<int>(draw::displayKind(*node_.node()));
}

QVariantList MapInspection::facts() const
{
    if (node_.isNull())
        return {};
    QVariantList rows{fact(QStringLiteral("Size on disk"), bytesText(node_->size()))};
    if (node_->isDirectory()) {
        rows << fact(QStringLiteral("Files inside"), countText(node_->storedFileCount()));
        // The child count comes from the children held in memory, so it is left out when the
        // restored tree is partial, while the stored file count is still shown.
        if (!restoredIsPartial_)
            rows << fact(QStringLiteral("Direct children"),
                         countText(static_cast<std::int64_t>(node_->children().size())));
    }
    rows << fact(QStringLiteral("Type"), node_->isDirectory() ? QStringLiteral("Folder") : kindTitle(node_->kind()));
    return rows;
}

bool MapInspection::showsOpen() const
{
    // Opening makes sense only for a folder with something in it that is not the one already open;
    // identity is by node pointer, not by path.
    return !node_.isNull() && node_->isDirectory() && !node_->children().empty()
           && node_.node() != currentFolder_.node();
}

bool MapInspection::showsMeasured() const
{
    // The comparison with the system's figure is offered only for the root node of a scan that
    // started at the top of the file system.
    return !node_.isNull() && node_.node() == root_.node() && scanRootPath_ == QStringLiteral("/");
}

QVariantList MapInspection::measuredFacts() const
{
    if (!showsMeasured())
        return {};
    const std::int64_t measured = root_.isNull() ? 0 : root_->size();
    // Another volume's figures (the one measured before this scan's root) are no answer yet.
    const bool known = volume_.isKnown() && volume_.measuredAt() == scanRootPath_;
    const std::int64_t reported = known ? std::max<std::int64_t>(volume_.used(), 0) : 0;
    // Never negative: 500 reported against 420 measured gives 80, while 500 against 520 gives 0.
    const std::int64_t difference = std::max<std::int64_t>(reported - measured, 0);
    const QString unknown = QStringLiteral("—");
    return {fact(QStringLiteral("Measured"), bytesText(measured)),
            fact(QStringLiteral("System reports"), known ? bytesText(reported) : unknown),
            fact(QStringLiteral("Difference"), known ? bytesText(difference) : unknown)};
}

// Takes the first six children in the order the node keeps them; no sorting happens here. Each
// fraction is relative to this node's own size, with 0 for an empty node to avoid dividing by
// zero.
QVariantList MapInspection::largest() const
{
    QVariantList rows;
    if (node_.isNull())
        return rows;
    const auto children = node_->children();
    const double total = static_cast<double>(node_->size());
    for (std::size_t i = 0; i < children.size() && i < kLargestChildren; ++i) {
        const FileNode* child = children[i];
        rows << QVariantMap{{QStringLiteral("node"), QVariant::fromValue(node_.sibling(child))},
                            {QStringLiteral("name"), nodeName(*child)},
                            {QStringLiteral("sizeText"), bytesText(child->size())},
                            {QStringLiteral("kind"), static_cast<int>(draw::displayKind(*child))},
                            {QStringLiteral("fraction"), total < 1 ? 0.0 : static_cast<double>(child->size()) / total}};
    }
    return rows;
}

QString MapInspection::problem() const
{
    // Files give an empty text without being asked for a problem.
    if (node_.isNull() || !node_->isDirectory())
        return {};
    const auto p = node_->problem();
    return p ? problemText(*p) : QString();
}

QVariantList MapInspection::keyKinds() const
{
    QVariantList rows;
    for (FileKind k : kindBreakdown(currentFolder_.node()))
        rows << QVariantMap{{QStringLiteral("kind"), static_cast<int>(k)}, {QStringLiteral("title"), kindTitle(k)}};
    return rows;
}

} // namespace corvalinth::screens::understand::map
