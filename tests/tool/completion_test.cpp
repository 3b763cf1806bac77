// The bash completion against the command table: it offers every command and each command's
// options, in the table's order, and nothing the table does not have.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "tool/command_table.h"

namespace {

// What the completion offers for the last of words, as bash completes it.
std::string offered(const std::vector<std::string>& words) {
    std::vector<std::string> arguments{
        "bash", "-c",
        "source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _yakrotool; "
        "echo \"${COMPREPLY[*]}\"",
        YAKRO_COMPLETION_PATH};
    arguments.insert(arguments.end(), words.begin(), words.end());
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp("bash", argv.data());
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    std::string text = fixtures::read_all(pipe_ends[0]);
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::vector<std::string> long_forms(const std::vector<tool::command_option>& options) {
    std::vector<std::string> forms;
    for (const tool::command_option& option : options) forms.push_back(std::string("--") + option.long_name);
    return forms;
}

TEST(completion, OffersEveryCommandAndTheToolsOwnOptions) {
    std::vector<std::string> words;
    for (const tool::command& c : tool::command_table()) words.emplace_back(c.name);
    const std::vector<std::string> own = long_forms(tool::tool_options());
    words.insert(words.end(), own.begin(), own.end());
    EXPECT_EQ(offered({"yakrotool", ""}), joined(words));
    EXPECT_EQ(offered({"yakrotool", "--"}), joined(own));
    EXPECT_EQ(offered({"yakrotool", "li"}), "list");
}

TEST(completion, OffersEachCommandsOptionsLongThenShort) {
    for (const tool::command& c : tool::command_table()) {
        const std::vector<std::string> longs = long_forms(c.options);
        std::vector<std::string> all = longs;
        for (const tool::command_option& option : c.options)
            if (option.short_name != 0) all.push_back(std::string("-") + option.short_name);
        EXPECT_EQ(offered({"yakrotool", c.name, "--"}), joined(longs)) << c.name;
        EXPECT_EQ(offered({"yakrotool", c.name, "-"}), joined(all)) << c.name;
    }
    EXPECT_EQ(offered({"yakrotool", "list", "--f"}), "--force");
}

// What a real interactive bash, with bash-completion and ours loaded, makes of a line typed in a
// pseudo-terminal in dir: the line is typed with its tabs, then printf is put in front of it, so
// that each word it holds once completed comes back in angle brackets.
std::string completed_words(const std::string& dir, const std::string& typed) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) return "no pseudo-terminal";
    if (child == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const std::string home = "HOME=" + dir;
        char* const argv[] = {const_cast<char*>("bash"), const_cast<char*>("--norc"), const_cast<char*>("--noprofile"),
                              const_cast<char*>("-i"), nullptr};
        char* const envp[] = {const_cast<char*>(home.c_str()),         const_cast<char*>("TERM=dumb"),
                              const_cast<char*>("INPUTRC=/dev/null"),  const_cast<char*>("PS1=$ "),
                              const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        ::execve("/bin/bash", argv, envp);
        ::_exit(127);
    }
    // Ctrl+A and Ctrl+E move to the line's start and end, as readline's default keys do.
    const std::string input = "source /usr/share/bash-completion/bash_completion; source '" YAKRO_COMPLETION_PATH
                              "'\n" +
                              typed + "\x01printf '<%s>' \x05; echo; echo '(end)'; exit\n";
    std::string screen;
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && screen.find("(end)\r\n") == std::string::npos) {
        pollfd ready{terminal, static_cast<short>(POLLIN | (written < input.size() ? POLLOUT : 0)), 0};
        if (::poll(&ready, 1, 100) < 0) break;
        if (ready.revents & POLLIN) {
            char buffer[4096];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0) break;
            screen.append(buffer, static_cast<std::size_t>(got));
        } else if ((ready.revents & POLLOUT) && written < input.size()) {
            // A key at a time, as typed, so that each tab finds the line before it read.
            if (::write(terminal, input.data() + written, 1) == 1) ++written;
        } else if (ready.revents & (POLLHUP | POLLERR)) {
            break;
        }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(terminal);
    // The line printf printed: the last one of angle brackets.
    const auto end = screen.rfind("(end)");
    const auto line_start = screen.rfind("<yakrotool>", end);
    if (line_start == std::string::npos) return screen;
    return screen.substr(line_start, screen.find('\r', line_start) - line_start);
}

// Names with blanks, quotes and brackets complete as one word, as operands, after --dat= and -o.
TEST(completion, NamesWithBlanksCompleteAsOneWordInARealShell) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "Super Mario (World).sfc", "");
    fixtures::write_file(dir / "Boss's \"Gaiden\".smc", "");
    fixtures::write_file(dir / "My Lists.dat", "");
    std::filesystem::create_directory(dir / "New Games");
    const struct {
        std::string typed, words;
    } cases[] = {
        {"yakrotool info Sup\t", "<yakrotool><info><Super Mario (World).sfc>"},
        {"yakrotool verify Bo\t", "<yakrotool><verify><Boss's \"Gaiden\".smc>"},
        {"yakrotool verify --dat=My\t", "<yakrotool><verify><--dat=My Lists.dat>"},
        {"yakrotool rename --dat My\t", "<yakrotool><rename><--dat><My Lists.dat>"},
        {"yakrotool list -o Sup\t", "<yakrotool><list><-o><Super Mario (World).sfc>"},
        {"yakrotool list Ne\t", "<yakrotool><list><New Games/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(completed_words(dir.path(), c.typed), c.words) << c.typed;
}

}  // namespace
