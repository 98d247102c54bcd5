#pragma once

#include "storage/history/scan_cache.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvalinth {

// Reads a saved scan as a stream of parser events, so no document tree of
// the whole file is ever held: the fields of the top object go into `doc`,
// and each node record is handed to `onNode` as soon as its object closes
// (a false answer stops the reading). The fields are read as strictly as a
// field read of a parsed document: whole numbers that fit their field, lists
// where lists belong, strings where names belong.
class ScanCacheReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    using json = nlohmann::json;
    using NodeSink = std::function<bool(ScanCache::Node&&)>;

    ScanCacheReader(ScanCache& doc, NodeSink onNode);

    // Whether the top object closed with every required field read.
    bool complete() const;

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t elements) override;
    bool key(string_t& value) override;
    bool end_object() override;
    bool start_array(std::size_t elements) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override;

private:
    enum class Frame : std::uint8_t { top, nodes, node, nodeArrivals, arrivals, arrival, volumes, skipped };

    bool scalar(const json& value);
    bool topField(const json& value);
    bool nodeField(const json& value);
    bool arrivalField(const json& value);
    bool startContainer(bool isArray);

    ScanCache& doc_;
    NodeSink onNode_;
    std::vector<Frame> frames_;
    std::string key_;
    bool topClosed_ = false;
    unsigned topFields_ = 0;
    ScanCache::Node node_;
    unsigned nodeFields_ = 0;
    ScanCache::CachedArrival arrival_;
    unsigned arrivalFields_ = 0;
};

} // namespace corvalinth
