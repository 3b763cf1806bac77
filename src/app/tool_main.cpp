#include <unistd.h>

#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/checked_output.h"
#include "platform/signal_cleanup.h"
#include "tool/yakrotool.h"

// Everything written to standard output goes through a buffer that keeps the first failure, so
// that a full disk or a closed descriptor ends the run with a message and exit status 1; a
// reader that goes away ends it by SIGPIPE, quietly.
int main(int argc, char** argv) {
    platform::remove_temporaries_on_fatal_signals();
    const bool output_closed = platform::occupy_standard_descriptors();
    std::ios::sync_with_stdio(false);
    platform::checked_output output(output_closed ? -1 : STDOUT_FILENO);
    std::ostream out(&output);
    // Standard output is flushed before anything goes to standard error, so that both sent to one
    // file or pipe keep their order and their lines whole. The tie ends before out does: standard
    // error is flushed once more as the program exits.
    std::cerr.tie(&out);
    const struct untie {
        ~untie() { std::cerr.tie(nullptr); }
    } untie_before_out_ends;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 1;
    try {
        code = tool::yakrotool(arguments, out, std::cerr,
                               {.err_is_terminal = ::isatty(STDERR_FILENO) == 1,
                                .out_is_terminal = ::isatty(STDOUT_FILENO) == 1,
                                .own_process = true});
    } catch (const std::bad_alloc&) {
        out.flush();
        std::cerr << "yakrotool: out of memory\n";
        return 1;
    }
    out.flush();
    if (output.error() != 0) {
        std::cerr << "yakrotool: standard output: " << std::strerror(output.error()) << "\n";
        return 1;
    }
    return code;
}
