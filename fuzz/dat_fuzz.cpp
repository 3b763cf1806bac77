// The reading of dump lists from arbitrary bytes, in either format: a text is read or refused
// with a reason and a line inside it, no name read is longer than a name may be, and whatever was
// read can be matched against.
#include <algorithm>
#include <string>
#include <string_view>

#include "dat/dat_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dat::dat_list list;
    const platform::Status problem = list.add_text(text);
    if (!problem) {
        FUZZ_CHECK(!problem.reason().empty());
        // XML ends a line at a carriage return as well.
        const auto line_ends = std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r');
        FUZZ_CHECK(problem.place().empty() || std::stoul(problem.place()) <= static_cast<std::size_t>(line_ends) + 1);
    }
    for (std::size_t g = 0; g < list.game_count(); ++g) FUZZ_CHECK(list.game(g).size() <= dat::largest_name);
    list.matches({"00000000", "0000000000000000000000000000000000000000", 0}, 0);
    return 0;
}
