/*
 * Turns the parser's events into a saved scan without building a tree, using a stack of frames to
 * know which list or record the current value belongs to. Opening events push a frame and closing
 * events pop one, while scalars go through one dispatcher that picks the field reader from the top
 * frame and the last key. Known names with the wrong kind of value stop the reading, and unknown
 * names are stepped over with all they contain. Node and arrival records are gathered in one
 * reused member each and checked for required fields when they close. A false answer from a
 * handler ends the parse, so the caller must ask for completeness afterwards before it trusts the
 * document.
 */
#include "storage/history/scan_cache_reader.h"

#include "storage/history/json_documents.h"
#include "storage/history/json_names.h"

#include <cstring>
#include <utility>

namespace corvalinth {

namespace {

using json = nlohmann::json;

// The fields each object must hold, one bit each.
enum TopField : unsigned {
    kRootPath = 1u << 0,
    kTakenAt = 1u << 1,
    kTotalSize = 1u << 2,
    kFileCount = 1u << 3,
    kUnreadableCount = 1u << 4,
    kIsPartial = 1u << 5,
    kNodes = 1u << 6,
    // Seven bits give the mask 127. The lists "arrivals" and "volumes" and the scalar
    // "arrivalsAsOf" have no bit because a document without them still counts as complete. A new
    // required field needs its own bit and a wider shift here.
    kAllTopFields = (1u << 7) - 1,
};
enum NodeField : unsigned {
    kName = 1u << 0,
    kSize = 1u << 1,
    kCount = 1u << 2,
    kKind = 1u << 3,
    kDominant = 1u << 4,
    kIsFolder = 1u << 5,
    kParent = 1u << 6,
    // The keys "h" and "a" have no bit, so a node may leave them out.
    kAllNodeFields = (1u << 7) - 1,
};
enum ArrivalField : unsigned {
    kPath = 1u << 0,
    kBytes = 1u << 1,
    kBorn = 1u << 2,
    kAllArrivalFields = (1u << 3) - 1,
};

// Names of the top object whose value is not a scalar.
bool isTopList(const std::string& key)
{
    return key == "nodes" || key == "arrivals" || key == "volumes";
}

// Lets startContainer refuse an object or list where one of these single values belongs, while
// unknown names can still be skipped.
bool isTopScalar(const std::string& key)
{
    static const char* const names[] = {"rootPath",        "takenAt",   "totalSize",   "fileCount",
                                        "unreadableCount", "isPartial", "arrivalsAsOf"};
    for (const char* name : names)
        if (key == name)
            return true;
    return false;
}

bool isNodeField(const std::string& key)
{
    // The length test comes first so that a longer key such as "name" is not taken for "n".
    return key.size() == 1 && std::strchr("nsckmdpha", key[0]) != nullptr;
}

bool isArrivalField(const std::string& key)
{
    return key == "p" || key == "s" || key == "b";
}

} // namespace

ScanCacheReader::ScanCacheReader(ScanCache& doc, NodeSink onNode) : doc_(doc), onNode_(std::move(onNode))
{
    frames_.reserve(8);
}

bool ScanCacheReader::complete() const
{
    // The bits alone are not enough: the one for "nodes" is set when its list opens, so a file cut
    // off inside that list could have all of them. Only the closed top object shows that the list
    // was read to its end.
    return topClosed_ && (topFields_ & kAllTopFields) == kAllTopFields;
}

bool ScanCacheReader::null()
{
    // Each scalar event is wrapped in a json value so that the field readers get the library's own
    // type checks, whichever event delivered it.
    return scalar(json(nullptr));
}
bool ScanCacheReader::boolean(bool value)
{
    return scalar(json(value));
}
bool ScanCacheReader::number_integer(number_integer_t value)
{
    return scalar(json(value));
}
bool ScanCacheReader::number_unsigned(number_unsigned_t value)
{
    return scalar(json(value));
}
bool ScanCacheReader::number_float(number_float_t value, const string_t&)
{
    return scalar(json(value));
}
bool ScanCacheReader::string(string_t& value)
{
    return scalar(json(std::move(value)));
}
bool ScanCacheReader::binary(binary_t&)
{
    return false; // not part of JSON text
}
bool ScanCacheReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&)
{
    return false;
}

bool ScanCacheReader::key(string_t& value)
{
    // The key stays set while nested containers overwrite it, which does no harm: inside an object
    // a new key event comes before the next value, and the list frames never look at it.
    key_ = std::move(value);
    return true;
}

bool ScanCacheReader::start_object(std::size_t)
{
    return startContainer(false);
}

bool ScanCacheReader::start_array(std::size_t)
{
    return startContainer(true);
}

bool ScanCacheReader::startContainer(bool isArray)
{
    if (frames_.empty()) {
        if (isArray || topClosed_)
            return false; // the document is one object
        frames_.push_back(Frame::top);
        return true;
    }
    switch (frames_.back()) {
    // Containers inside a skipped one are pushed too, so that each closing event pops its own
    // frame and the reader returns to the right level.
    case Frame::skipped:
        frames_.push_back(Frame::skipped);
        return true;
    case Frame::top:
        if (!isArray) {
            if (isTopList(key_) || isTopScalar(key_))
                return false;
            frames_.push_back(Frame::skipped);
            return true;
        }
        if (key_ == "nodes") {
            if (topFields_ & kNodes)
                return false; // a second list of nodes cannot follow the first, already built
            // Marked at the opening, so an empty list of nodes meets the requirement.
            topFields_ |= kNodes;
            frames_.push_back(Frame::nodes);
        } else if (key_ == "arrivals") {
            // An empty list is thereby kept apart from an absent one. If the key is repeated, the
            // earlier list is dropped and the last one counts.
            doc_.arrivals.emplace();
            frames_.push_back(Frame::arrivals);
        } else if (key_ == "volumes") {
            doc_.volumes.emplace();
            frames_.push_back(Frame::volumes);
        } else if (isTopScalar(key_)) {
            return false;
        } else {
            frames_.push_back(Frame::skipped);
        }
        return true;
    case Frame::nodes:
        if (isArray)
            return false;
        // The last record was moved out to the sink, so the next starts from a fresh value;
        // otherwise optional fields could carry over from one node to another.
        node_ = ScanCache::Node{};
        nodeFields_ = 0;
        frames_.push_back(Frame::node);
        return true;
    case Frame::node:
        if (isArray && key_ == "a") {
            node_.a.emplace();
            frames_.push_back(Frame::nodeArrivals);
            return true;
        }
        // Reached when "a" holds an object or another known key holds any container. So "n": {}
        // stops the reading, while "x": [1] is skipped.
        if (isNodeField(key_))
            return false;
        frames_.push_back(Frame::skipped);
        return true;
    case Frame::arrivals:
        if (isArray)
            return false;
        arrival_ = ScanCache::CachedArrival{};
        arrivalFields_ = 0;
        frames_.push_back(Frame::arrival);
        return true;
    case Frame::arrival:
        if (isArrivalField(key_))
            return false;
        frames_.push_back(Frame::skipped);
        return true;
    case Frame::nodeArrivals:
    case Frame::volumes:
        return false; // lists of numbers and of names hold nothing else
    }
    return false;
}

bool ScanCacheReader::end_object()
{
    if (frames_.empty())
        return false;
    const Frame closed = frames_.back();
    frames_.pop_back();
    switch (closed) {
    case Frame::top:
        topClosed_ = true;
        return true;
    case Frame::node:
        // A record without "p", for example, ends with bits 63 instead of 127 and stops the whole
        // reading.
        if ((nodeFields_ & kAllNodeFields) != kAllNodeFields)
            return false;
        // Nodes reach the sink in file order, one at a time.
        return onNode_(std::move(node_));
    case Frame::arrival:
        if ((arrivalFields_ & kAllArrivalFields) != kAllArrivalFields)
            return false;
        // The list exists here, because an arrival frame opens only inside the list that
        // startContainer has just created.
        doc_.arrivals->push_back(std::move(arrival_));
        return true;
    default:
        return true;
    }
}

bool ScanCacheReader::end_array()
{
    if (frames_.empty())
        return false;
    frames_.pop_back();
    return true;
}

bool ScanCacheReader::scalar(const json& value)
{
    if (frames_.empty())
        return false; // the document is one object
    // The reads below throw when a value has the wrong type. Catching that here turns it into a
    // plain false, which stops the parser.
    try {
        switch (frames_.back()) {
        case Frame::skipped:
            return true;
        case Frame::top:
            return topField(value);
        case Frame::node:
            return nodeField(value);
        case Frame::arrival:
            return arrivalField(value);
        case Frame::nodeArrivals:
            node_.a->push_back(readInteger<std::int64_t>(value));
            return true;
        case Frame::volumes:
            doc_.volumes->push_back(decodeJsonName(value.get<std::string>()));
            return true;
        case Frame::nodes:
        case Frame::arrivals:
            return false; // a record that is not an object
        }
    } catch (const json::exception&) {
        return false;
    }
    return false;
}

// Each bit is set only after its value was stored, so a read that throws leaves the field
// unmarked. A repeated scalar key overwrites the earlier value.
bool ScanCacheReader::topField(const json& value)
{
    if (key_ == "rootPath") {
        doc_.rootPath = decodeJsonName(value.get<std::string>());
        topFields_ |= kRootPath;
    } else if (key_ == "takenAt") {
        doc_.takenAt = value.get<double>();
        topFields_ |= kTakenAt;
    } else if (key_ == "totalSize") {
        doc_.totalSize = readInteger<std::int64_t>(value);
        topFields_ |= kTotalSize;
    } else if (key_ == "fileCount") {
        doc_.fileCount = readInteger<std::int64_t>(value);
        topFields_ |= kFileCount;
    } else if (key_ == "unreadableCount") {
        doc_.unreadableCount = readInteger<std::int64_t>(value);
        topFields_ |= kUnreadableCount;
    } else if (key_ == "isPartial") {
        doc_.isPartial = value.get<bool>();
        topFields_ |= kIsPartial;
    } else if (key_ == "arrivalsAsOf") {
        if (value.is_null())
            doc_.arrivalsAsOf.reset();
        else
            doc_.arrivalsAsOf = value.get<double>();
    } else if (key_ == "arrivals" || key_ == "volumes") {
        if (!value.is_null())
            return false; // a list or nothing
        if (key_ == "arrivals")
            doc_.arrivals.reset();
        else
            doc_.volumes.reset();
    } else if (key_ == "nodes") {
        // Unlike the two optional lists, "nodes" may not even be null.
        return false;
    }
    return true; // a field of a later version is left alone
}

bool ScanCacheReader::nodeField(const json& value)
{
    // Longer keys are unknown fields and are ignored. The test also ensures there is a character
    // to switch on.
    if (key_.size() != 1)
        return true;
    switch (key_[0]) {
    case 'n':
        node_.n = decodeJsonName(value.get<std::string>());
        nodeFields_ |= kName;
        break;
    case 's':
        node_.s = readInteger<std::int64_t>(value);
        nodeFields_ |= kSize;
        break;
    case 'c':
        node_.c = readInteger<std::int32_t>(value);
        nodeFields_ |= kCount;
        break;
    case 'k':
        node_.k = readInteger<std::uint8_t>(value);
        nodeFields_ |= kKind;
        break;
    case 'm':
        node_.m = readInteger<std::uint8_t>(value);
        nodeFields_ |= kDominant;
        break;
    case 'd':
        node_.d = value.get<bool>();
        nodeFields_ |= kIsFolder;
        break;
    case 'p':
        node_.p = readInteger<std::int32_t>(value);
        nodeFields_ |= kParent;
        break;
    case 'h':
        // Null and absent mean the same: the optional stays empty.
        if (value.is_null())
            node_.h.reset();
        else
            node_.h = value.get<bool>();
        break;
    case 'a':
        if (!value.is_null())
            return false; // a list or nothing
        node_.a.reset();
        break;
    default:
        break;
    }
    return true;
}

// Unknown keys pass without setting a bit; whether the record has all it needs is decided in
// end_object.
bool ScanCacheReader::arrivalField(const json& value)
{
    if (key_ == "p") {
        arrival_.p = decodeJsonName(value.get<std::string>());
        arrivalFields_ |= kPath;
    } else if (key_ == "s") {
        arrival_.s = readInteger<std::int64_t>(value);
        arrivalFields_ |= kBytes;
    } else if (key_ == "b") {
        arrival_.b = readInteger<std::int64_t>(value);
        arrivalFields_ |= kBorn;
    }
    return true;
}

} // namespace corvalinth
