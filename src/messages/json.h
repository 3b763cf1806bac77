#pragma once

#include <string>
#include <string_view>

namespace messages {

// A JSON string of text: bytes taken as UTF-8 where they form it, else as Latin-1 codes.
std::string json_string(std::string_view bytes);

// A JSON string of a ROM title: each byte the Latin-1 character of its code.
std::string json_latin1(std::string_view bytes);

// A file name as JSON: its string when it is valid UTF-8, else {"bytes":"<base64>"}, so that a
// script gets back the very bytes of a name that is not.
std::string json_name(std::string_view name);

}  // namespace messages
