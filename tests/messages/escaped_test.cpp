/*
 * Checks how arbitrary bytes are turned into text that can be shown on one line without harm to
 * the display, and how bytes are encoded as base64. Both are tables of input and exact output.
 */
#include "messages/escaped.h"

#include <gtest/gtest.h>

#include "messages/base64.h"

namespace {

TEST(escaped, ShowsControlAndStrayBytesAsHexAndKeepsText) {
    // Some literals are split because \x takes in every hex digit that follows: in "\x9b2Jb" the 2
    // would join the escape.
    const struct {
        const char* name;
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
        {"a C1 control, a terminal's CSI",
         "a\xc2\x9b"
         "2Jb",
         "a\\u{009B}2Jb"},
        {"the first and last C1 controls", "\xc2\x80\xc2\x9f\xc2\xa0", "\\u{0080}\\u{009F}\xc2\xa0"},
        {"a right-to-left override",
         "evil\xe2\x80\xae"
         "cms.smc",
         "evil\\u{202E}cms.smc"},
        {"isolates", "\xe2\x81\xa6x\xe2\x81\xa9", "\\u{2066}x\\u{2069}"},
        {"their neighbours stay", "\xe2\x80\xa9\xe2\x81\xaa", "\xe2\x80\xa9\xe2\x81\xaa"},
    };
    for (const auto& c : cases) EXPECT_EQ(messages::escaped(c.bytes), c.shown) << c.name;
}

// In this kind even well-formed UTF-8 is escaped byte by byte. The tilde, 0x7e, is the last
// character kept, and the backslash is still doubled.
TEST(escaped, TitlesKeepPrintableAsciiOnly) {
    EXPECT_EQ(messages::escaped("CAF\xc3\xa9 \xff~\x7f\\", messages::text_kind::ascii),
              "CAF\\xc3\\xa9 \\xff~\\x7f\\\\");
}

// Three bytes make four characters, and a shorter rest is padded with =. The last row reaches the
// slash: ff fe 00 splits into 63, 63, 56 and 0, hence //4A.
TEST(base64, EncodesTheStandardTestVectors) {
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
    for (const auto& [bytes, encoded] : vectors) EXPECT_EQ(messages::base64(bytes), encoded) << bytes;
}

}  // namespace
