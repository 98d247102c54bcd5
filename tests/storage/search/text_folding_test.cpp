#include "storage/search/text_folding.h"

#include <gtest/gtest.h>

using namespace corvalinth;

TEST(TextFolding, LowerCasingFoldingAndTrimming)
{
    struct Case {
        std::string input;
        std::string lower;
        std::string folded;
    };
    const Case cases[] = {
        {"Photo.JPG", "photo.jpg", "photo.jpg"},
        {"ÉTÉ Àb", "été àb", "ete ab"},
        {"Résumé", "résumé", "resume"},
        {"Re\u0301sume\u0301", "résumé", "resume"},      // decomposed names compare like typed text
        {"\u0130stanbul", "i\u0307stanbul", "istanbul"}, // full lower case of dotted capital I
        {"Straße", "straße", "strasse"},
        {"ΣΟΦΙΑ", "σοφια", "σοφια"},
        {"ΟΔΟΣ ΣΟΦΙΑΣ.txt", "οδος σοφιασ.txt", "οδοσ σοφιασ.txt"}, // final sigma; "." does not end a word
        {"Σ", "σ", "σ"},
        {"A\xff"
         "B\xfe",
         "a\xff"
         "b\xfe",
         "a\xff"
         "b\xfe"}, // bytes that are not UTF-8 are kept
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(text::lowerCased(c.input), c.lower);
        EXPECT_EQ(text::folded(c.input), c.folded);
    }

    EXPECT_EQ(text::trimmed("\t a b \u00A0"), "a b"); // tabs and space separators go
    EXPECT_EQ(text::trimmed("\na\n"), "\na\n");       // line breaks stay
    EXPECT_EQ(text::trimmed(" \t "), "");

    EXPECT_EQ(text::characterCount("ext:e\u0301"), 5u); // e + combining accent is one character
    EXPECT_EQ(text::characterCount("\U0001F44D\U0001F3FD"), 1u);
    EXPECT_EQ(text::characterCount("ab\xff"), 3u);
}
