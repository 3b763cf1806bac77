// The bash completion against the command table: it offers every command and each command's
// options, in the table's order, and nothing the table does not have.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

using std::chrono::steady_clock;

constexpr const char* prompt = "$ ";

// An interactive bash in a pseudo-terminal in dir, typed into as a person types: a key at a
// time, each once the shell has answered the one before, and a line only once its prompt shows,
// so that nothing reaches it as typeahead. What it wrote stays on its screen; what went wrong on
// the way is told by trouble(), for a failure's message.
class typed_shell {
   public:
    explicit typed_shell(const std::string& dir) {
        child_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (child_ == 0) run_bash_in(dir);
        if (child_ < 0) trouble_ = "no pseudo-terminal; ";
    }
    ~typed_shell() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0) ::close(terminal_);
    }
    typed_shell(const typed_shell&) = delete;
    typed_shell& operator=(const typed_shell&) = delete;

    // Types keys; after each Enter, waits until awaited shows.
    void type(const std::string& keys, const std::string& awaited) {
        for (const char key : keys) {
            const std::size_t before = screen_.size();
            if (!alive() || ::write(terminal_, &key, 1) != 1) {
                trouble_ += "could not type; ";
                return;
            }
            if (key == '\n')
                await_shown(awaited, before, std::chrono::seconds(30));
            else
                await_shown("", before, std::chrono::seconds(5));
        }
    }

    // Reads the shell's output until text shows after the screen's first `from` characters (any
    // output, for no text), until the shell is gone or until bound has passed.
    void await_shown(const std::string& text, std::size_t from, std::chrono::seconds bound) {
        const auto deadline = steady_clock::now() + bound;
        const auto shown = [&] { return screen_.size() > from && screen_.find(text, from) != std::string::npos; };
        while (alive() && !shown()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
            if (left.count() <= 0) {
                trouble_ += "waited " + std::to_string(bound.count()) + " s for \"" + text + "\"; ";
                return;
            }
            pollfd ready{terminal_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
            if (got > 0)
                screen_.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                gone_ = true;
        }
    }

    const std::string& screen() const { return screen_; }
    std::string trouble() {
        int status = 0;
        if (child_ > 0 && ::waitpid(child_, &status, WNOHANG) == child_) {
            trouble_ += WIFSIGNALED(status) ? "bash was killed by signal " + std::to_string(WTERMSIG(status))
                                            : "bash exited with " + std::to_string(WEXITSTATUS(status));
            child_ = -1;
        }
        return trouble_;
    }

   private:
    [[noreturn]] static void run_bash_in(const std::string& dir) {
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
    bool alive() const { return child_ > 0 && !gone_; }

    int terminal_ = -1;
    pid_t child_ = -1;
    bool gone_ = false;
    std::string screen_;
    std::string trouble_;
};

// What a real interactive bash, with bash-completion and ours loaded, makes of a line typed in
// dir: the line is typed with its tabs, then printf is put in front of it, so that each word it
// holds once completed comes back in angle brackets.
std::string completed_words(const std::string& dir, const std::string& typed) {
    typed_shell shell(dir);
    shell.await_shown(prompt, 0, std::chrono::seconds(30));
    shell.type("source /usr/share/bash-completion/bash_completion; source '" YAKRO_COMPLETION_PATH "'\n", prompt);
    // Ctrl+A and Ctrl+E move to the line's start and end, as readline's default keys do.
    shell.type(typed + "\x01printf '<%s>' \x05; echo; echo '(end)'; exit\n", "(end)\r\n");
    // The line printf printed: the last one of angle brackets.
    const std::string& screen = shell.screen();
    const auto end = screen.rfind("(end)");
    const auto line_start = screen.rfind("<yakrotool>", end);
    if (line_start == std::string::npos) return screen + "\n[" + shell.trouble() + "]";
    return screen.substr(line_start, screen.find('\r', line_start) - line_start);
}

// Names with blanks, quotes and brackets complete as one word, as operands, after --dat= and -o.
TEST(completion, NamesWithBlanksCompleteAsOneWordInARealShell) {
    // A package build's machine may lack bash-completion, which the shell loads first.
    if (!std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        GTEST_SKIP() << "bash-completion is not installed";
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
