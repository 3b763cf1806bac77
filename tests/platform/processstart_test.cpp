/*
 * Checks the splitting of a command line into arguments and the launch of a program with a given
 * argument list. A table covers the splitting; the launch tests write small scripts into a
 * temporary directory, start them and compare the arguments they recorded.
 */
#include "platform/processstart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

namespace {

using args = std::vector<std::string>;

// An escaped quote does not close the quoted part, so "C:\GAMES\" -opt is one argument, C:\GAMES"
// -opt; with two backslashes the quote closes and -opt stands alone. An unclosed quote runs to the
// end of the line, and a lone one at the end still yields an empty argument. Shell characters have
// no meaning here.
TEST(splitcommandline, FollowsTheCRuntimeRules) {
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
    for (const auto& c : cases) EXPECT_EQ(platform::splitcommandline(c.line), c.expected) << c.line;
}

TEST(startprocess, StartsTheProgramWithItsArgumentsAndDoesNotWait) {
    fixtures::tempdir dir;
    const std::string program = dir / "prog";
    const std::string record = dir / "record";
    // The script must sleep before it records, or the check for a missing record would race with
    // it. The ten characters cut off are the length of the "#!/bin/sh\n" already put in front.
    fixtures::writefile(program, "#!/bin/sh\nsleep 0.3\n" + fixtures::recordingscript(record).substr(10));
    fixtures::makeexecutable(program);
    // A shell in between would split or run these strings; they must arrive as exactly three
    // arguments.
    ASSERT_TRUE(platform::startprocess(program, {"one arg", "$(touch pwned)", ";"}));
    EXPECT_FALSE(std::filesystem::exists(record)) << "the start must not wait for the program";
    EXPECT_EQ(fixtures::recordedarguments(record), (args{"one arg", "$(touch pwned)", ";"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(startprocess, ReportsAProgramThatCannotStart) {
    fixtures::tempdir dir;
    fixtures::writefile(dir / "notexec", "#!/bin/sh\n");
    std::filesystem::create_directory(dir / "adir");
    for (const std::string& program : {dir / "missing", dir / "notexec", dir / "adir"}) {
        const platform::Status started = platform::startprocess(program, {});
        EXPECT_FALSE(started) << program;
        EXPECT_FALSE(started.reason.empty()) << program;
    }
}

}  // namespace
