// The bash completion against the command table: it offers every command and each command's
// options, in the table's order, and nothing the table does not have.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
