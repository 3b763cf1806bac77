/*
 * Checks two ways of turning raw bytes into printable text: escapes of a backslash, x and two hex
 * digits, and base64.
 */
#include "texts/escaped.h"

#include <gtest/gtest.h>

#include "texts/base64.h"

namespace {

TEST(escaped, ShowsControlAndStrayBytesAsHexAndKeepsText) {
    const struct {
        const char* name;
        // One case holds a NUL, so its length is given explicitly; a plain literal would end
        // there.
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain text", "Super Game (E).smc", "Super Game (E).smc"},
        {"a line feed cannot add a line", "two\nlines.smc", "two\\x0alines.smc"},
        {"carriage return, tab, NUL and DEL", std::string("\r\t\0\x7f", 4), "\\x0d\\x09\\x00\\x7f"},
        {"a backslash is doubled", "a\\b", "a\\\\b"},
        {"well-formed UTF-8 stays", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"a Latin-1 byte is not UTF-8", "caf\xe9.smc", "caf\\xe9.smc"},
        {"a sequence cut short", "\xe2\x82", "\\xe2\\x82"},
        {"an escape cannot be forged", "\\x41", "\\\\x41"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts::escaped(c.bytes), c.shown) << c.name;
}

TEST(escaped, TitlesKeepPrintableAsciiOnly) {
    // The two bytes that pass as one character by default are escaped singly here; 0x7e is kept
    // and 0x7f is not.
    EXPECT_EQ(texts::escaped("CAF\xc3\xa9 \xff~\x7f\\", texts::text_kind::ascii), "CAF\\xc3\\xa9 \\xff~\\x7f\\\\");
}

TEST(base64, EncodesTheStandardTestVectors) {
    // Three bytes make four characters, so one byte left over is padded with == and two with =.
    // The last case splits into 63, 63, 56 and 0, hence //4A.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\0", 3), "//4A"},
    };
    for (const auto& [bytes, encoded] : vectors) EXPECT_EQ(texts::base64(bytes), encoded) << bytes;
}

}  // namespace
