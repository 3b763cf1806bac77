/*
 * Checks how UTF-8 characters are measured, how continuation bytes are told from others, and how
 * Latin-1 codes are written as UTF-8.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(utf8_length, MeasuresWellFormedCharactersOnly) {
    // An expected 0 means that no well-formed character starts there. The overlong two-byte form
    // would spell U+007F, which fits in one byte.
    const struct {
        const char* name;
        std::string text;
        std::size_t expected;
    } cases[] = {
        {"ASCII", "a", 1},
        {"two bytes", "\xc3\xa9", 2},
        {"three bytes", "\xe2\x82\xac", 3},
        {"four bytes", "\xf0\x9f\x8e\xae", 4},
        {"the last code", "\xf4\x8f\xbf\xbf", 4},
        {"a lone continuation", "\x80", 0},
        {"an overlong two-byte form", "\xc1\xbf", 0},
        {"an overlong three-byte form", "\xe0\x9f\xbf", 0},
        {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", 0},
        {"a surrogate", "\xed\xa0\x80", 0},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 0},
        {"a lead past F4", "\xf5\x80\x80\x80", 0},
        {"cut short", "\xe2\x82", 0},
        {"a blank where a continuation belongs", "\xe2\x82 ", 0},
        {"Latin-1 e acute", "caf\xe9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(text::utf8_length(c.text, 0), c.expected) << c.name;
    // At offset 3 the byte E9 would lead a three-byte character, but the text ends there.
    EXPECT_EQ(text::utf8_length("caf\xe9", 3), 0u) << "a Latin-1 byte alone";
}

TEST(utf8, ContinuationBytesAndLatin1Codes) {
    EXPECT_TRUE(text::is_continuation_byte('\x80'));
    EXPECT_TRUE(text::is_continuation_byte('\xbf'));
    EXPECT_FALSE(text::is_continuation_byte('\xc3'));
    EXPECT_FALSE(text::is_continuation_byte('a'));
    std::string out;
    // The cast keeps codes from 0x80 up positive where char is signed. E9 becomes C3 A9: its top
    // two bits go into the lead byte, its low six into the continuation.
    for (const char code : std::string("A\xe9\xff\x80")) text::append_latin1(out, static_cast<unsigned char>(code));
    EXPECT_EQ(out, "A\xc3\xa9\xc3\xbf\xc2\x80");
}

}  // namespace
