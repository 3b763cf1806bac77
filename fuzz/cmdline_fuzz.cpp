// The splitting of the emulator's command line: arbitrary lines must split without fault, and
// arguments quoted as the C runtime expects must come back as they were.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "platform/process_start.h"

namespace {

std::string quoted(const std::string& argument) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    platform::split_command_line(line);

    fuzz_input input(data, size);
    std::vector<std::string> arguments;
    std::string joined;
    for (int i = 0; i < 4; ++i) {
        arguments.push_back(input.next());
        joined += (i == 0 ? "" : " ") + quoted(arguments.back());
    }
    FUZZ_CHECK(platform::split_command_line(joined) == arguments);
    return 0;
}
