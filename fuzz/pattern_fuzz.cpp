// The games list's pattern matcher on arbitrary patterns and names.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "text/file_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_input input(data, size);
    const std::string pattern = input.next();
    const std::string name = input.rest();
    text::file_pattern(pattern).matches(name);
    FUZZ_CHECK(text::file_pattern("*.*").matches(name));
    // A name without wildcards, separators or a final dot or blank matches itself.
    const bool literal = !name.empty() && name.find_first_of("*?;") == std::string::npos && name.back() != '.' &&
                         name.back() != ' ' && name.front() != ' ';
    if (literal) FUZZ_CHECK(text::file_pattern(name).matches(name));
    return 0;
}
