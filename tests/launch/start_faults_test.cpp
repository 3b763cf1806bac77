// The emulator is started, or what kept it from starting is shown; no text typed into the loader
// runs a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "launch/start_action.h"
#include "settings/settings.h"
#include "support/fixtures.h"

namespace {

using fixtures::write_file;

// Walks through one directory per fault, then starts a recording script to see what becomes of
// shell syntax in the extra text.
TEST(faults, TheEmulatorIsStartedOrTheReasonIsShown) {
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    settings::choices choices;
    const loadermod::selection game{0, dir.path(), "game.smc"};
    const struct {
        const char* name;
        // Called in the loop before the switch to the unprivileged user, so the directories are
        // made with the rights of the test itself.
        std::function<std::string()> make;  // returns the emulator directory
        std::string seen;                   // the start of the message; empty: started
    } faults[] = {
        {"a directory with blanks",
         [&] {
             const std::string d = dir / "my emu dir";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\nexit 0\n");
             fixtures::make_executable(d + "/yakro.exe");
             return d;
         },
         ""},
        {"yakro.exe without the run bit",
         [&] {
             const std::string d = dir / "norun";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\n");
             return d;
         },
         "Could not start the emulator:\r\n"},
        {"yakro.exe a directory",
         [&] {
             const std::string d = dir / "isdir";
             std::filesystem::create_directories(d + "/yakro.exe");
             return d;
         },
         "yakro not found"},
        {"an emulator that fails at once",
         [&] {
             // Exit code 3 still counts as started: the result tells whether the program could be
             // launched, not how it ended.
             const std::string d = dir / "fails";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\necho broken >&2\nexit 3\n");
             fixtures::make_executable(d + "/yakro.exe");
             return d;
         },
         ""},
    };
    for (const auto& fault : faults) {
        choices.yakrodir = fault.make();
        // The start runs without special rights, which is why the temporary directory is opened to
        // others above. Only a bool comes out, so the comparison with the message is made inside.
        const bool as_expected = fixtures::as_unprivileged([&] {
            const platform::Status started = loadermod::start_action(choices, game);
            return fault.seen.empty() ? started.ok() : !started && started.reason().starts_with(fault.seen);
        });
        EXPECT_TRUE(as_expected) << fault.name;
    }

    // Reuses the directory of the first case and replaces its script. The run bit is not set
    // again, so this relies on the file keeping the one it got there.
    choices.yakrodir = dir / "my emu dir";
    const std::string record = dir / "record";
    write_file(choices.yakrodir + "/yakro.exe", fixtures::recording_script(record));
    choices.txtextra = "$(touch " + dir / "a" + ") ; touch " + dir / "b" + " | `touch " + dir / "c" + "`";
    ASSERT_TRUE(loadermod::start_action(choices, game).ok());
    const auto arguments = fixtures::recorded_arguments(record);
    // The ROM path is the first argument and no options are set; the extra text splits at its
    // blanks into eight more, from $(touch at index 1 to the path ending in a backquote at index
    // 8.
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[1], "$(touch");
    EXPECT_EQ(arguments[8], dir / "c`");
    // One file for each way a shell would have run a command: substitution, a semicolon and
    // backquotes.
    for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

}  // namespace
