/*
 * Reads the node's stored bytes as Qt values, empty for the null handle; path() alone skips UTF-8
 * decoding, so its bytes reach the caller unchanged.
 */
#include "model/node_ref.h"

namespace corvalinth::model {

QString NodeRef::name() const
{
    if (!node_)
        return {};
    const std::string_view bytes = node_->name();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray NodeRef::path() const
{
    return node_ ? QByteArray::fromStdString(node_->path()) : QByteArray();
}

QString NodeRef::shownPath() const
{
    return node_ ? QString::fromStdString(node_->path()) : QString();
}

} // namespace corvalinth::model
