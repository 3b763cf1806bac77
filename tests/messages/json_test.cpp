/*
 * Checks the JSON writer from single strings up to whole records, comparing the exact text, so
 * that field order, escapes and line ends are all fixed.
 */
#include "messages/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(json, EscapesWhatWouldBreakAStringOrALine) {
    const struct {
        std::string text, json;
    } cases[] = {
        {"plain", R"("plain")"},
        {"\" \\ /", R"("\" \\ /")"},
        {"\t\n\r\x07\x7f"s + '\0', R"("\u0009\n\r\u0007\u007f\u0000")"},
        {"a\u2028b\u2029c\u2027", "\"a\\u2028b\\u2029c\u2027\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        // Bytes that are no UTF-8 are taken as Latin-1 codes, each on its own.
        {"caf\xe9 \xe6\x97 \xed\xa0\x80", "\"caf\xc3\xa9 \xc3\xa6\xc2\x97 \xc3\xad\xc2\xa0\xc2\x80\""},
    };
    for (const auto& c : cases) EXPECT_EQ(messages::json_string(c.text), c.json) << c.text;
    // Here every byte is a Latin-1 code even where the bytes would be valid UTF-8, so the two
    // bytes of é become two characters.
    EXPECT_EQ(messages::json_latin1("caf\xc3\xa9"), "\"caf\xc3\x83\xc2\xa9\"");
}

// Base64 in an object keeps the exact bytes, which reading them as Latin-1 would not tell apart
// from a real UTF-8 name.
TEST(json, AFileNameThatIsNoUtf8IsGivenAsItsBytes) {
    EXPECT_EQ(messages::json_name("\u2028.sfc"), "\"\\u2028.sfc\"");
    EXPECT_EQ(messages::json_name("caf\xe9.sfc"), R"({"bytes":"Y2Fm6S5zZmM="})");
}

TEST(json, ARecordKeepsItsFieldsInOrderAndEndsItsLine) {
    const messages::json_record inner = messages::json_record{}.text("k", "v");
    // 1 << 40 does not fit in 32 bits, and -512 needs a sign. Only line() adds the line feed;
    // object() gives the bare braces.
    EXPECT_EQ(messages::json_record{}
                  .text("text", "a\"b")
                  .text_or_null("none", std::nullopt)
                  .name_or_null("entry", std::optional<std::string>("e"))
                  .latin1("title", "\xe9")
                  .number("size", std::uint64_t{1} << 40)
                  .number("offset", -512)
                  .boolean("ok", false)
                  .json("list", messages::json_list({inner, inner}))
                  .line(),
              R"({"text":"a\"b","none":null,"entry":"e","title":"é","size":1099511627776,"offset":-512,"ok":false,)"
              R"("list":[{"k":"v"},{"k":"v"}]})"
              "\n");
    EXPECT_EQ(messages::json_record{}.object(), "{}");
    EXPECT_EQ(messages::json_list({}), "[]");
}

}  // namespace
