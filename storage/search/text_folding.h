#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode text preparation for name matching. Names are raw bytes: valid
// UTF-8 sequences are mapped, any byte that is not part of one is kept as
// it is, so a name that is not UTF-8 still matches by its ASCII parts and
// never loses bytes. All mappings come from utf8proc.
namespace corvalinth::text {

// Full lower-casing (U+0130 becomes "i" + U+0307) followed by canonical
// composition, so names written decomposed compare equal to typed text.
std::string lowerCased(std::string_view bytes);
// The same into `out` (replaced), reusing its storage: for hot loops.
void lowerCasedInto(std::string_view bytes, std::string& out);

// Lower-cased, case-folded and stripped of diacritics ("Résumé" and
// "RESUME" both become "resume"); what "ignoring case and diacritics" means.
std::string folded(std::string_view bytes);

// Trims leading and trailing blanks: tabs and the space separators
// (general category Zs), never line breaks.
std::string_view trimmed(std::string_view bytes);

// The number of user-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view bytes);

} // namespace corvalinth::text
