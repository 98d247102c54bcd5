#include "storage/search/text_folding.h"

#include <utf8proc.h>

#include <cstdlib>
#include <vector>

namespace corvalinth::text {

namespace {

// Decodes the code point that starts at byte `at` into `cp`: its length in
// bytes, or a negative utf8proc error where the bytes are not valid UTF-8.
utf8proc_ssize_t decodeAt(std::string_view bytes, std::size_t at, utf8proc_int32_t& cp)
{
    return utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data() + at),
                            static_cast<utf8proc_ssize_t>(bytes.size() - at), &cp);
}

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

void appendCodepoint(std::string& out, utf8proc_int32_t cp)
{
    utf8proc_uint8_t buffer[4];
    auto length = utf8proc_encode_char(cp, buffer);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Runs `mapRun` over each maximal run of valid UTF-8 and copies every
// invalid byte through unchanged.
template <typename MapRun>
std::string mapValidRuns(std::string_view bytes, MapRun mapRun)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t runStart = 0;
    std::size_t i = 0;
    auto flush = [&](std::size_t end) {
        if (end > runStart)
            mapRun(bytes.substr(runStart, end - runStart), out);
    };
    while (i < bytes.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(bytes, i, cp);
        if (length < 0) {
            flush(i);
            out.push_back(bytes[i]);
            ++i;
            runStart = i;
        } else {
            i += static_cast<std::size_t>(length);
        }
    }
    flush(bytes.size());
    return out;
}

// Applies utf8proc_map with `options` to valid UTF-8; falls back to the
// input when the library refuses (it only does so on invalid input).
void mapWith(std::string_view run, int options, std::string& out)
{
    utf8proc_uint8_t* result = nullptr;
    auto length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(run.data()), static_cast<utf8proc_ssize_t>(run.size()),
                     &result, static_cast<utf8proc_option_t>(options));
    if (length < 0) {
        out.append(run);
        return;
    }
    out.append(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
    std::free(result);
}

// Whether canonical composition could change the text: a combining mark,
// a composition exclusion (such as a singleton), or a letter of a script
// whose composing vowel signs are not marks (Hangul, Indic, Myanmar,
// Balinese and their neighbours). Most names have none of these, and
// composition is by far the slowest step of lower-casing.
bool mayNeedComposition(std::string_view run)
{
    std::size_t i = 0;
    while (i < run.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(run, i, cp);
        i += static_cast<std::size_t>(length);
        if (cp < 0x300)
            continue;
        const utf8proc_property_t* property = utf8proc_get_property(cp);
        if (property->combining_class != 0 || property->comp_exclusion || (cp >= 0x0900 && cp <= 0x0DFF)
            || (cp >= 0x1000 && cp <= 0x11FF) || (cp >= 0x1B00 && cp <= 0x1BFF) || (cp >= 0xAC00 && cp <= 0xD7A3)
            || (cp >= 0x11000 && cp <= 0x115FF))
            return true;
    }
    return false;
}

bool isCasedLetter(utf8proc_int32_t cp)
{
    auto category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL || category == UTF8PROC_CATEGORY_LT;
}

bool isCaseIgnorable(utf8proc_int32_t cp)
{
    auto category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME || category == UTF8PROC_CATEGORY_CF
           || category == UTF8PROC_CATEGORY_LM || category == UTF8PROC_CATEGORY_SK || cp == '\'' || cp == 0x2019
           || cp == 0x00AD || cp == '.' || cp == ':';
}

void lowerRun(std::string_view run, std::string& out)
{
    // Reused per thread: this runs once per name of a tree walk.
    thread_local std::vector<utf8proc_int32_t> points;
    thread_local std::string lowered;
    points.clear();
    std::size_t i = 0;
    while (i < run.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(run, i, cp);
        i += static_cast<std::size_t>(length);
        points.push_back(cp);
    }
    // Full lower-casing differs from the one-to-one mapping in two places
    // that matter for names: the dotted capital I becomes two code points,
    // and a capital sigma that ends a word becomes the final sigma.
    auto endsWord = [&](std::size_t at) {
        std::size_t before = at;
        bool casedBefore = false;
        while (before > 0) {
            --before;
            if (isCaseIgnorable(points[before]))
                continue;
            casedBefore = isCasedLetter(points[before]);
            break;
        }
        if (!casedBefore)
            return false;
        for (std::size_t after = at + 1; after < points.size(); ++after) {
            if (isCaseIgnorable(points[after]))
                continue;
            return !isCasedLetter(points[after]);
        }
        return true;
    };
    lowered.clear();
    for (std::size_t at = 0; at < points.size(); ++at) {
        const utf8proc_int32_t cp = points[at];
        if (cp == 0x0130) {
            lowered.push_back('i');
            appendCodepoint(lowered, 0x0307);
        } else if (cp == 0x03A3) {
            appendCodepoint(lowered, endsWord(at) ? 0x03C2 : 0x03C3);
        } else {
            appendCodepoint(lowered, utf8proc_tolower(cp));
        }
    }
    if (mayNeedComposition(lowered))
        mapWith(lowered, UTF8PROC_STABLE | UTF8PROC_COMPOSE, out);
    else
        out.append(lowered);
}

void foldRun(std::string_view run, std::string& out)
{
    // Decompose, fold case, drop the marks, then compose what is left.
    mapWith(run, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK, out);
}

bool isBlank(utf8proc_int32_t cp)
{
    return cp == '\t' || utf8proc_category(cp) == UTF8PROC_CATEGORY_ZS;
}

} // namespace

void lowerCasedInto(std::string_view bytes, std::string& out)
{
    if (isAscii(bytes)) {
        out.assign(bytes);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + ('a' - 'A'));
        return;
    }
    out = mapValidRuns(bytes, lowerRun);
}

std::string lowerCased(std::string_view bytes)
{
    std::string out;
    lowerCasedInto(bytes, out);
    return out;
}

std::string folded(std::string_view bytes)
{
    if (isAscii(bytes))
        return lowerCased(bytes);
    return mapValidRuns(bytes, foldRun);
}

std::string_view trimmed(std::string_view bytes)
{
    // Leading blanks.
    std::size_t start = 0;
    while (start < bytes.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(bytes, start, cp);
        if (length < 0 || !isBlank(cp))
            break;
        start += static_cast<std::size_t>(length);
    }
    // Trailing blanks: walk forward, remembering where the last non-blank ended.
    std::size_t end = start;
    std::size_t i = start;
    while (i < bytes.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(bytes, i, cp);
        if (length < 0) {
            ++i;
            end = i;
            continue;
        }
        i += static_cast<std::size_t>(length);
        if (!isBlank(cp))
            end = i;
    }
    return bytes.substr(start, end - start);
}

std::size_t characterCount(std::string_view bytes)
{
    std::size_t count = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        utf8proc_int32_t cp;
        auto length = decodeAt(bytes, i, cp);
        if (length < 0) { // a stray byte stands for one character of its own
            ++count;
            previous = -1;
            state = 0;
            ++i;
            continue;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state))
            ++count;
        previous = cp;
        i += static_cast<std::size_t>(length);
    }
    return count;
}

} // namespace corvalinth::text
