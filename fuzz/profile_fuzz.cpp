// The settings-file functions on arbitrary file contents, names and values.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fuzz_input.h"
#include "platform/atomic_file.h"
#include "platform/profile.h"
#include "platform/profile_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input input(data, size);
    const std::string section = input.next();
    const std::string key = input.next();
    const std::string value = input.next();
    const std::string content = input.rest();
    const std::string file = scratch_file("fuzz.ini");
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << content; }

    GetPrivateProfileIntA(section, key, 7, file);
    FUZZ_CHECK(GetPrivateProfileStringA(section, key, "d", 255, file).size() <= 254);

    const platform::Status written = WritePrivateProfileStringA(section, key, value, file);
    const bool line_break = (section + key + value).find_first_of("\r\n") != std::string::npos;
    FUZZ_CHECK(written.ok() != line_break);
    std::string after;
    FUZZ_CHECK(platform::read_whole_file(file, after, platform::largest_profile, "too large"));
    if (line_break) {
        FUZZ_CHECK(after == content);
        return 0;
    }
    // A value that reading leaves as it is reads back as written, under names that the file's
    // syntax can hold (the functions do not check names: "k=" as a key cannot come back).
    const auto plain_name = [](const std::string& name) {
        return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return c >= 0x20 && c < 0x7F && std::string_view("=;[]").find(c) == std::string_view::npos;
        });
    };
    const bool plain = !value.empty() && value.find_first_of(" \t\v\"'") == std::string::npos;
    if (plain && plain_name(section) && plain_name(key) && section.find_first_not_of(' ') != std::string::npos &&
        key.find_first_not_of(' ') != std::string::npos)
        FUZZ_CHECK(GetPrivateProfileStringA(section, key, "d", value.size() + 2, file) == value);
    return 0;
}
