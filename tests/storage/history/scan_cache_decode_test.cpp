/*
 * Feeds damaged saved scans to the decoder and checks at which stage each is refused. Every case
 * takes a small good document, changes one value and decodes the resulting text. Wrong types,
 * values that do not fit their field and broken text fail in decoding itself. Negative sizes and
 * counts fit their fields, so they decode and are refused by the validity check and by the
 * restore.
 */
#include "storage/history/scan_cache.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

using json = nlohmann::json;
using namespace corvalinth;

namespace {

// "p" is the index of the parent record in this same list, with -1 for the root. The cases address
// records by position, so a new record belongs at the end.
json smallDocument()
{
    return json::parse(R"({
      "rootPath": "/Users/me", "takenAt": 700000000.5, "totalSize": 5000000, "fileCount": 2,
      "unreadableCount": 0, "isPartial": false,
      "nodes": [
        {"n": "me", "s": 5000000, "c": 2, "k": 0, "m": 1, "d": true, "p": -1},
        {"n": "Movies", "s": 4000000, "c": 1, "k": 0, "m": 1, "d": true, "p": 0},
        {"n": "a.mp4", "s": 3000000, "c": 1, "k": 1, "m": 0, "d": false, "p": 1},
        {"n": "notes.txt", "s": 1000000, "c": 1, "k": 5, "m": 0, "d": false, "p": 0}
      ]
    })");
}

} // namespace

// A corrupted or crafted document must not decode into something else:
// numbers are read only when they are whole and fit their field (a parent
// index of 2^32 must not wrap to 0), and lists must be lists.
TEST(ScanCacheDecode, ValuesOutsideTheirTypeAreRefused)
{
    // The unchanged document must decode; otherwise the refusals below could come from the
    // document and not from the change.
    ASSERT_TRUE(ScanCache::decode(smallDocument().dump()));
    // The large numbers are picked so that a plain narrowing would give a believable value: in 32
    // bits 4294967296 becomes 0, 4294967295 becomes -1 as for the root, and 4294967297 becomes 1;
    // in 8 bits 257 becomes 1.
    const std::vector<std::pair<const char*, std::function<void(json&)>>> cases = {
        {"parent index wraps to 0", [](json& j) { j["nodes"][2]["p"] = 4294967296LL; }},
        {"parent index wraps to -1", [](json& j) { j["nodes"][0]["p"] = 4294967295LL; }},
        {"file count beyond 32 bits", [](json& j) { j["nodes"][2]["c"] = 4294967297LL; }},
        {"kind beyond 8 bits", [](json& j) { j["nodes"][2]["k"] = 257; }},
        {"negative kind", [](json& j) { j["nodes"][2]["m"] = -1; }},
        {"size far beyond 64 bits", [](json& j) { j["nodes"][2]["s"] = 1e30; }},
        {"fractional size", [](json& j) { j["nodes"][2]["s"] = 1.5; }},
        {"total beyond 64 bits", [](json& j) { j["totalSize"] = 18446744073709551615ULL; }},
        {"fractional parent", [](json& j) { j["nodes"][2]["p"] = 0.5; }},
        {"arrival time beyond 64 bits",
         [](json& j) {
             j["arrivals"] = json::array({{{"p", "/Users/me/a"}, {"s", 1}, {"b", -1e300}}});
         }},
        {"arrivals as an object",
         [](json& j) {
             // The inner record is well formed, so only the object in place of the list can cause
             // the refusal. The same holds for the nodes given as an object below.
             j["arrivals"] = {{"x", {{"p", "/Users/me/a"}, {"s", 1}, {"b", 2}}}};
         }},
        {"volumes as one string", [](json& j) { j["volumes"] = "/Users/me/x"; }},
        {"arrival numbers as floats",
         [](json& j) {
             j["nodes"][1]["a"] = json::array({1.5, 1, 1, 1, 1, 1, 1});
         }},
        {"a node that is not an object", [](json& j) { j["nodes"][3] = 7; }},
        {"nodes as an object",
         [](json& j) {
             j["nodes"] = {{"0", j["nodes"][0]}};
         }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        json j = smallDocument();
        change(j);
        EXPECT_FALSE(ScanCache::decode(j.dump()));
    }

    // Broken text never throws out of the loader.
    const std::string text = smallDocument().dump();
    // The cuts leave an empty text, a lone opening brace, half a document, and a document without
    // its closing brace.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, text.size() / 2, text.size() - 1})
        EXPECT_FALSE(ScanCache::decode(text.substr(0, cut)));
    // The brackets are balanced, so this is valid JSON nested 100,000 deep; a reader that recursed
    // for each level could run out of stack.
    EXPECT_FALSE(ScanCache::decode(std::string(100000, '[') + std::string(100000, ']')));
    // This text and the next are valid JSON, but their top level is not an object.
    EXPECT_FALSE(ScanCache::decode("[]"));
    EXPECT_FALSE(ScanCache::decode("null"));
}

// No real file or folder has a negative size or count; a document holding
// one is corrupted and is not rebuilt into a tree with impossible totals.
TEST(ScanCacheDecode, NegativeSizesAndCountsAreNotTrusted)
{
    const std::vector<std::pair<const char*, std::function<void(json&)>>> cases = {
        {"negative file size", [](json& j) { j["nodes"][2]["s"] = -3000000; }},
        {"negative root size", [](json& j) { j["nodes"][0]["s"] = -1; }},
        {"lowest folder size", [](json& j) { j["nodes"][1]["s"] = std::numeric_limits<std::int64_t>::min(); }},
        {"negative file count", [](json& j) { j["nodes"][1]["c"] = -1; }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        json j = smallDocument();
        change(j);
        auto doc = ScanCache::decode(j.dump());
        // Decoding has to succeed here, which shows that the refusal comes from the later checks.
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->isValid());
        // The restore is called in spite of the failed check and must refuse by itself, so a
        // caller that skips isValid() still gets no tree.
        EXPECT_EQ(doc->restoreTree(), nullptr);
    }
}
