// Prints, for each text of a table of awkward ones, its bytes in hex, a tab, and a JSON record of
// it: as text, as Latin-1, as a file name, with a number, a truth and a list of one record; for
// json_strict_check.py to read with a strict parser.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "messages/json.h"

namespace {

std::string hex(std::string_view bytes) {
    std::string text;
    char two[3];
    for (const char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
        text += two;
    }
    return text;
}

}  // namespace

int main() {
    using namespace std::string_literals;
    const std::vector<std::string> texts{
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "tab\tline\nreturn\rbell\x07nul\0end"s,
        "delete \x7f",
        "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xae",
        "separators \xe2\x80\xa8 and \xe2\x80\xa9",
        "Latin-1 caf\xe9",
        "lone \xff byte",
        "cut short \xe6\x97",
        "overlong \xc0\xaf",
        "surrogate \xed\xa0\x80",
        "beyond U+10FFFF \xf4\x90\x80\x80",
        "continuation alone \x80\xbf",
    };
    for (const std::string& text : texts) {
        const messages::json_record inner = messages::json_record{}.text("inner", text);
        std::cout << hex(text) << '\t'
                  << messages::json_record{}
                         .text("text", text)
                         .latin1("latin1", text)
                         .name("name", text)
                         .number("size", text.size())
                         .boolean("empty", text.empty())
                         .json("list", messages::json_list({inner, inner}))
                         .line();
    }
}
