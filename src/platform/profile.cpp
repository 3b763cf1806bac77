/*
 * Reads single values from a settings file and stores single values in it, leaving the parsing to
 * profile_document. The readers that take a file name build a temporary document and pass it to
 * those that take a document, so both forms answer alike. A write loads the file, changes the copy
 * in memory and saves it, stopping at the first step that fails.
 */
#include "platform/profile.h"

#include "platform/profile_document.h"
#include "text/text_case.h"

namespace {

// "0x1F" gives 31 and "12ab" gives 12. "-5" gives 4294967291, which the caller's cast to a signed
// integer turns into -5.
std::uint32_t parse_integer(std::string_view text) {
    while (!text.empty() && platform::is_profile_blank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    // A prefix counts only with something after it: "0x" alone stays decimal and gives 0. A plain
    // leading zero does not mean octal, so "010" is 10.
    if (text.size() > 2 && text[0] == '0') {
        const char prefix = text::lowered(text[1]);
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) text.remove_prefix(2);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        const char l = text::lowered(c);
        unsigned digit = 0;
        if (l >= '0' && l <= '9')
            digit = static_cast<unsigned>(l - '0');
        else if (l >= 'a' && l <= 'f')
            digit = static_cast<unsigned>(l - 'a' + 10);
        else
            break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

}  // namespace

std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key, std::int32_t default_value,
                                   const std::string& file) {
    return GetPrivateProfileIntA(section, key, default_value, platform::profile_document(file));
}

std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key, std::int32_t default_value,
                                   const platform::profile_document& document) {
    const auto value = document.value(section, key);
    // Only an absent or empty value takes the default; "abc" goes on to the parser and gives 0.
    if (!value || value->empty()) return default_value;
    return static_cast<std::int32_t>(parse_integer(*value));
}

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& default_value, std::size_t size, const std::string& file) {
    return GetPrivateProfileStringA(section, key, default_value, size, platform::profile_document(file));
}

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& default_value, std::size_t size,
                                     const platform::profile_document& document) {
    // Without this return, size - 1 below would wrap to the largest value and nothing would be
    // cut. A size of 5 cuts "abcdefg" to "abcd".
    if (size == 0) return {};
    std::string value;
    if (auto stored = document.value(section, key)) {
        value = std::move(*stored);
    } else {
        value = default_value;
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    if (value.size() > size - 1) value.resize(size - 1);
    return value;
}

platform::Status WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                            const std::string& value, const std::string& file) {
    platform::profile_document document(file);
    // A file that exists but could not be read gives an empty document; saving that would replace
    // the file's contents with the one new key.
    if (!document.status()) return document.status();
    if (const platform::Status written = document.write(section, key, value); !written) return written;
    return document.save(file);
}
