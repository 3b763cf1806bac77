#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fixtures.h"
#include "tool/yakrotool.h"

namespace tool_run {

// What one run of yakrotool gave: its exit status and what it wrote.
struct run {
    int code;
    std::string out;
    std::string err;
};

inline run yakrotool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = tool::yakrotool(arguments, out, err);
    return {code, out.str(), err.str()};
}

// Starts the real program, its standard error to errors (closed in the child), its standard
// output and the rest set up by arrange in the child; the child's process id.
inline pid_t start_program(const std::vector<std::string>& arguments, const std::function<void()>& arrange,
                           int errors = -1) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (errors >= 0) ::dup2(errors, STDERR_FILENO);
    std::signal(SIGPIPE, SIG_DFL);  // as a shell's pipeline leaves it
    arrange();
    std::vector<char*> argv{const_cast<char*>(YAKROTOOL_PATH)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(YAKROTOOL_PATH, argv.data());
    ::_exit(127);
}

struct process_end {
    int status;
    std::string err;
};

// The real program run to its end, its standard output set up by arrange in the child, standard
// error caught.
inline process_end run_program(const std::vector<std::string>& arguments, const std::function<void()>& arrange) {
    int errors[2];
    if (::pipe(errors) != 0) return {-1, "pipe failed"};
    const pid_t child = start_program(
        arguments,
        [&] {
            ::close(errors[0]);
            ::close(errors[1]);
            arrange();
        },
        errors[1]);
    ::close(errors[1]);
    const std::string err = fixtures::read_all(errors[0]);
    ::close(errors[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {status, err};
}

// The real program started with its output thrown away and sent the signal at a random moment
// within longest, then waited for.
inline void cut_off_at_random(const std::vector<std::string>& arguments, int signal_number, std::mt19937& random,
                              std::chrono::microseconds longest) {
    const pid_t run = start_program(arguments, [] {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(longest.count())));
    ::kill(run, signal_number);
    ::waitpid(run, nullptr, 0);
}

}  // namespace tool_run
