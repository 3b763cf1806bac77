// The games list's pattern matcher on arbitrary patterns and names.
#include <cstdio>
#include <cstdlib>

#include "fuzzinput.h"
#include "platform/filepattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzinput input(data, size);
    const std::string pattern = input.next();
    const std::string name = input.rest();
    platform::filepattern(pattern).matches(name);
    FUZZ_CHECK(platform::filepattern("*.*").matches(name));
    // A name without wildcards, separators or a final dot or blank matches itself.
    const bool literal = !name.empty() && name.find_first_of("*?;") == std::string::npos && name.back() != '.' &&
                         name.back() != ' ' && name.front() != ' ';
    if (literal) FUZZ_CHECK(platform::filepattern(name).matches(name));
    return 0;
}
