/*
 * Splits argument text into strings, and runs a program as a grandchild of the caller. A pipe
 * links the processes: a child that cannot get as far as the new program writes its errno there,
 * and the caller reads until it has that number or meets end-of-file, which means that the program
 * was started.
 */
#include "platform/process_start.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/owned_handle.h"

namespace platform {

// Each pass of the outer loop builds one argument: "a b" c\"d "" gives a b, then c"d, then an
// empty argument. A group left open runs to the end of the text.
std::vector<std::string> split_command_line(std::string_view s) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    const auto isblank = [](char c) { return c == ' ' || c == '\t'; };
    for (;;) {
        while (i < s.size() && isblank(s[i])) ++i;
        if (i == s.size()) break;
        std::string argument;
        bool quoted = false;
        while (i < s.size() && (quoted || !isblank(s[i]))) {
            if (s[i] == '\\') {
                std::size_t end = i;
                while (end < s.size() && s[end] == '\\') ++end;
                const std::size_t count = end - i;
                // Backslashes before a quote count in pairs: two give one backslash and leave the
                // quote to open or close a group on the next pass, three give one backslash and a
                // literal quote.
                if (end < s.size() && s[end] == '"') {
                    argument.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        argument.push_back('"');
                        ++end;
                    }
                } else {
                    argument.append(count, '\\');
                }
                i = end;
            } else if (s[i] == '"') {
                // "x""y" gives x"y: the pair adds one quote and the group stays open.
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    argument.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                argument.push_back(s[i++]);
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

namespace {

// False means end-of-file or an error before size bytes came; a short read is continued where it
// stopped.
bool read_all(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Status start_process(const std::string& program, const std::vector<std::string>& arguments) {
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The exec's failure comes back through a pipe that a successful exec closes; the emulator
    // is started from an intermediate child that exits at once, so it is never left a zombie.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return Status::from_errno();
    file_descriptor reader(ends[0]);
    file_descriptor writer(ends[1]);
    const pid_t intermediate = ::fork();
    if (intermediate < 0) return Status::from_errno();
    if (intermediate == 0) {
        reader.reset();
        const pid_t emulator = ::fork();
        if (emulator == 0) ::execv(program.c_str(), argv.data());
        // Reached when the second fork failed (-1) or execv returned (0); both leave their reason
        // in errno, which is copied before write can change it.
        if (emulator <= 0) {
            const int code = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(writer.get(), &code, sizeof code);
            ::_exit(127);
        }
        ::_exit(0);
    }
    // The caller's own write end must close before the read below, which would otherwise never
    // meet end-of-file.
    writer.reset();
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    const bool failed = read_all(reader.get(), &code, sizeof code);
    return failed ? Status::from_errno(code) : Status::success();
}

}  // namespace platform
