#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace messages {

// A JSON string of text: bytes taken as UTF-8 where they form it, else as Latin-1 codes.
std::string json_string(std::string_view bytes);

// A JSON string of a ROM title: each byte the Latin-1 character of its code.
std::string json_latin1(std::string_view bytes);

// A file name as JSON: its string when it is valid UTF-8, else {"bytes":"<base64>"}, so that a
// script gets back the very bytes of a name that is not.
std::string json_name(std::string_view name);

// One JSON object written field by field, in order: a record of the tool's JSON Lines. Every text
// goes through the writers above, so no value can break the record or the line.
class json_record {
   public:
    json_record& text(std::string_view key, std::string_view value);
    // null where there is no value.
    json_record& text_or_null(std::string_view key, const std::optional<std::string_view>& value);
    json_record& latin1(std::string_view key, std::string_view value);
    json_record& name(std::string_view key, std::string_view value);
    json_record& name_or_null(std::string_view key, const std::optional<std::string>& value);
    template <std::integral Number>
    json_record& number(std::string_view key, Number value) {
        return field(key, std::to_string(value));
    }
    json_record& boolean(std::string_view key, bool value);
    // A value that is JSON already: a record, or a list of them (json_list).
    json_record& json(std::string_view key, std::string_view value);

    // The object.
    std::string object() const { return fields_ + "}"; }
    // The object as a line of JSON Lines.
    std::string line() const { return object() + "\n"; }

   private:
    json_record& field(std::string_view key, std::string_view json);

    std::string fields_ = "{";
};

// A JSON array of records' objects.
std::string json_list(const std::vector<json_record>& records);

}  // namespace messages
