/*
 * Checks both halves of starting a program: cutting a command line into arguments, and running a
 * program with a list of arguments that reach it unchanged, with no shell in between.
 */
#include "platform/process_start.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

namespace {

using args = std::vector<std::string>;

TEST(split_command_line, FollowsTheCRuntimeRules) {
    // Backslashes are special only before a quote: each pair there becomes one, and an odd one
    // left over makes the quote literal. So three and a quote give \" while three before a b stay
    // three. In "C:\GAMES\" the last quote is literal, and the argument runs on through -opt. A
    // doubled quote inside quotes gives one quote and stays inside.
    const struct {
        std::string line;
        args expected;
    } cases[] = {
        {R"("C:\GAMES\X.SMC" -opt)", {R"(C:\GAMES\X.SMC)", "-opt"}},
        {R"("/my games/x.smc")", {"/my games/x.smc"}},
        {R"(/my games/x.smc)", {"/my", "games/x.smc"}},
        {R"("a b c" d e)", {"a b c", "d", "e"}},
        {R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
        {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        {R"("C:\GAMES\" -opt)", {R"(C:\GAMES" -opt)"}},
        {R"("C:\GAMES\\" -opt)", {R"(C:\GAMES\)", "-opt"}},
        {R"("a\"b\\" c\" d)", {R"(a"b\)", "c\"", "d"}},
        {R"("""")", {"\""}},
        {R"(a"b"" c d)", {"ab\" c d"}},
        {"\"a b", {"a b"}},
        {"x \"", {"x", ""}},
        {"  \t lead  trail \t ", {"lead", "trail"}},
        {"", {}},
        {"$(touch x) ; | `id` &", {"$(touch", "x)", ";", "|", "`id`", "&"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::split_command_line(c.line), c.expected) << c.line;
}

TEST(start_process, StartsTheProgramWithItsArgumentsAndDoesNotWait) {
    fixtures::temp_dir dir;
    const std::string program = dir / "prog";
    const std::string record = dir / "record";
    // The first ten characters, the length of the "#!/bin/sh" line, are dropped because that line
    // already stands before the sleep. The sleep leaves time to see that the record is not there
    // yet.
    fixtures::write_file(program, "#!/bin/sh\nsleep 0.3\n" + fixtures::recording_script(record).substr(10));
    fixtures::make_executable(program);
    ASSERT_TRUE(platform::start_process(program, {"one arg", "$(touch pwned)", ";"}));
    EXPECT_FALSE(std::filesystem::exists(record)) << "the start must not wait for the program";
    EXPECT_EQ(fixtures::recorded_arguments(record), (args{"one arg", "$(touch pwned)", ";"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(start_process, ReportsAProgramThatCannotStart) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "notexec", "#!/bin/sh\n");
    std::filesystem::create_directory(dir / "adir");
    for (const std::string& program : {dir / "missing", dir / "notexec", dir / "adir"}) {
        const platform::Status started = platform::start_process(program, {});
        EXPECT_FALSE(started) << program;
        EXPECT_FALSE(started.reason().empty()) << program;
    }
}

}  // namespace
