/*
 * Checks how the loader turns choices and a selected game into an emulator command line, how it
 * finds the emulator program in a directory, and what a start or the startup check reports when
 * something is missing. The command line cases compare plain strings and touch no disk. The other
 * tests build a temporary directory with the files they need, and some start a script that records
 * the arguments it receives, so that what the new process sees is compared with the choices. Tests
 * that start something begin from example() and then replace its emulator directory with a real
 * one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "launch/command_line.h"
#include "launch/emu_location.h"
#include "launch/start_action.h"
#include "launch/startupcheck.h"
#include "support/fixtures.h"

namespace {

// The choices and the selected game at the moment of a start.
struct start {
    settings::choices c;
    // Index 0 counts as a selected game; the precedence test sets -1 to get the refusal.
    loadermod::selection game{0, "/GAMES", "MARIO.SMC"};
};

// Gives choices whose options come out as -frame 5 -joy4 -vesa2 -apu -sg1. The numbers are
// positions in a choice, not option values: joy 2 gives -joy4, and sg 2 gives -sg1, one less than
// the choice. The start tests below expect exactly these arguments, so a change here has to be
// carried into their lists.
start example() {
    start s;
    s.c.yakrodir = "/EMU";
    s.c.chkefrate = 1;
    s.c.frate = 5;
    s.c.joy = 2;
    s.c.mode = 2;
    s.c.chkapu = 1;
    s.c.sg = 2;
    return s;
}

TEST(buildcmdline, BuildsTheCommandLineFromTheChoices) {
    // Applies one change to a start that has only yakrodir set, so that each case shows just what
    // differs from the defaults. The change gets the game as well, because the case with games in
    // the root alters gamesdir.
    const auto with = [](auto change) {
        start s;
        s.c.yakrodir = "/EMU";
        change(s.c, s.game);
        return s;
    };
    using loadermod::selection;
    using settings::choices;
    // Each option brings its own trailing blank, while the extra text is added as it stands: no
    // options ends in the blank after the quoted path, and extra text x ends in x. A box holding
    // two blanks still counts as filled, so -sram is followed by four blanks: the separator, the
    // two typed and the trailing one. Directory and name are joined with a slash whether or not
    // one is already there, hence //MARIO.SMC.
    const struct {
        const char* name;
        start choices;
        std::string expected;
    } cases[] = {
        {"the example", example(), "/EMU/yakro \"/GAMES/MARIO.SMC\" -frame 5 -joy4 -vesa2 -apu -sg1 "},
        {"no options", with([](choices&, selection&) {}), "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"extra text x", with([](choices& c, selection&) { c.txtextra = "x"; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" x"},
        {"sg 1", with([](choices& c, selection&) { c.sg = 1; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -sg0 "},
        {"sg 3", with([](choices& c, selection&) { c.sg = 3; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -sg2 "},
        {"blanks-only file box", with([](choices& c, selection&) { c.txtsram = "  "; }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" -sram    "},
        {"games in the root", with([](choices&, selection& game) { game.gamesdir = "/"; }),
         "/EMU/yakro \"//MARIO.SMC\" "},
        {"emulator directory ending in separator", with([](choices& c, selection&) { c.yakrodir = "/EMU/"; }),
         "/EMU//yakro \"/GAMES/MARIO.SMC\" "},
        {"unticked frame rate ignored", with([](choices& c, selection&) { c.frate = 5; }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"a tick other than 1 does not count", with([](choices& c, selection&) { c.chkint = -1; }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"every option", with([](choices& c, selection&) {
             // The fields are set in the order in which their options appear in the expected text,
             // with the extra text last. The value 9 is used only because chkefrate is 1; the
             // unticked case above shows frate dropped without it.
             c.chkefrate = 1;
             c.frate = 9;
             c.joy = 1;
             c.romt = 2;
             c.mode = 3;
             c.chkint = 1;
             c.chkapu = 1;
             c.chkapu2 = 1;
             c.sg = 1;
             c.txtsram = "s";
             c.txtpatch1 = "p1";
             c.txtpatch2 = "p2";
             c.txtpar1 = "a";
             c.txtpar2 = "b";
             c.txtpar3 = "c";
             c.txtextra = "-x y";
         }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" -frame 9 -joy -pal -vesa640 -int -apu -apu2 -sg0 -sram s -PATCH1 p1 -PATCH2 "
         "p2"
         " -PAR1 a -PAR2 b -PAR3 c -x y"},
        {"ntsc and vesa", with([](choices& c, selection&) {
             c.romt = 1;
             c.mode = 1;
         }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" -ntcs -vesa "},
    };
    for (const auto& c : cases) EXPECT_EQ(loadermod::buildcmdline(c.choices.c, c.choices.game), c.expected) << c.name;
}

// The directory check and the program check are separate: the first asks only whether the path
// exists, the second looks for a program file inside it.
TEST(emu_location, ChecksTheDirectoryAndTheProgramInIt) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "emu");
    std::filesystem::create_directory(dir / "upper");
    std::filesystem::create_directory(dir / "dironly");
    // A directory bearing the program's name, to show below that checkemuexe wants a file and not
    // just a matching entry.
    std::filesystem::create_directory(dir / "dironly/yakro.exe");
    // An empty file is enough, since these checks do not depend on the content.
    fixtures::write_file(dir / "emu/yakro.exe", "");
    fixtures::write_file(dir / "upper/YAKRO.EXE", "");
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu"));
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu/"));
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu/yakro.exe")) << "a file passes the directory check";
    EXPECT_FALSE(loadermod::checkemudir(dir / "nothere"));
    EXPECT_FALSE(loadermod::checkemudir(""));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "emu"));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "emu/"));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "upper"));
    // The path comes back with the spelling found on disk; on a file system that tells case apart,
    // the lower-case name would not open this file.
    EXPECT_EQ(loadermod::emulator_program(dir / "upper"), dir / "upper/YAKRO.EXE");
    EXPECT_FALSE(loadermod::checkemuexe(dir / "dironly"));
    EXPECT_FALSE(loadermod::checkemuexe(""));
}

// Any case of the letters matches, and yakro.exe is preferred to yakro without an extension. Among
// several spellings the lowest in byte order wins, which makes the choice independent of the order
// in which the directory is listed: capitals sort before small letters, so YAKRO.EXE comes before
// Yakro.Exe and yakro.exe.
TEST(emu_location, TheProgramIsYakroExeElseANativeYakroFirstInByteOrder) {
    fixtures::temp_dir dir;
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string program;  // empty: none
    } cases[] = {
        {"a native build", {"yakro"}, "yakro"},
        {"a native build in capitals", {"YAKRO"}, "YAKRO"},
        {"yakro.exe comes first", {"yakro", "yakro.exe"}, "yakro.exe"},
        {"the first in byte order", {"yakro.exe", "YAKRO.EXE", "Yakro.Exe"}, "YAKRO.EXE"},
        {"a directory named yakro is no program", {"yakro/"}, ""},
        {"other names are not the program", {"yakro.sh", "yakro2"}, ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        // Each case gets its own numbered directory, so that files left by one case cannot be
        // found by the next.
        const std::string emu = dir / std::to_string(++number);
        std::filesystem::create_directory(emu);
        for (const std::string& file : c.files) {
            // A trailing slash in the table asks for a directory instead of a file.
            if (file.ends_with("/"))
                std::filesystem::create_directory(emu + "/" + file);
            else
                fixtures::write_file(emu + "/" + file, "");
        }
        // Finding no program is told by an empty string, and checkemuexe has to agree with that
        // answer in each case.
        EXPECT_EQ(loadermod::emulator_program(emu), c.program.empty() ? "" : emu + "/" + c.program) << c.name;
        EXPECT_EQ(loadermod::checkemuexe(emu), !c.program.empty()) << c.name;
    }
}

TEST(start_action, RefusesInOrderOfPrecedence) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "noexe");
    // Begins with all three obstacles present and removes one at a time, so each message proves
    // that its check comes before the remaining ones.
    start s = example();
    s.game.index = -1;
    s.c.yakrodir = dir / "missing";
    EXPECT_EQ(loadermod::start_action(s.c, s.game).reason(), "Please select a game");
    s.game.index = 0;
    EXPECT_EQ(loadermod::start_action(s.c, s.game).reason(), "yakro directory not found");
    s.c.yakrodir = dir / "noexe";
    EXPECT_EQ(loadermod::start_action(s.c, s.game).reason(), "yakro not found");
}

// The parameter is the file name under which the recording script is placed, so the search for the
// program and the start are tested together for each spelling.
class real_start : public ::testing::TestWithParam<const char*> {};

TEST_P(real_start, StartsTheEmulatorWithTheRomPathAsOneArgumentAndNoShell) {
    fixtures::temp_dir dir;
    // Blanks in both the emulator and the game directory would break the paths apart if the
    // command line were simply split at blanks.
    const std::string emu_dir = dir / "my emu";
    std::filesystem::create_directories(emu_dir);
    std::filesystem::create_directories(dir / "my games");
    const std::string record = dir / "record";
    fixtures::write_file(emu_dir + "/" + GetParam(), fixtures::recording_script(record));
    fixtures::make_executable(emu_dir + "/" + GetParam());
    start s = example();
    s.c.yakrodir = emu_dir;
    s.game = {0, dir / "my games", "Super Game (E).smc"};
    // Through a shell, this text would run touch and id. Here it is only cut at blanks, so the
    // operators have to arrive as ordinary words.
    s.c.txtextra = "; touch " + dir / "pwned" + " $(id) | `id` word";
    ASSERT_TRUE(loadermod::start_action(s.c, s.game).ok());
    EXPECT_EQ(fixtures::recorded_arguments(record),
              (std::vector<std::string>{dir / "my games/Super Game (E).smc", "-frame", "5", "-joy4", "-vesa2", "-apu",
                                        "-sg1", ";", "touch", dir / "pwned", "$(id)", "|", "`id`", "word"}));
    // Looked at after the record has been read, when the script is known to have run.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(ProgramNames, real_start, ::testing::Values("yakro.exe", "YAKRO.EXE", "yakro", "YAKRO"));

TEST(start_action, TheRomPathArrivesAsOneArgumentWhateverItsBytes) {
    fixtures::temp_dir dir;
    const std::string record = dir / "record";
    std::filesystem::create_directory(dir / "emu");
    fixtures::write_file(dir / "emu/yakro.exe", fixtures::recording_script(record));
    fixtures::make_executable(dir / "emu/yakro.exe");
    // In a quoted command line the first name would close the quotes and turn -PATCH1 into an
    // option of its own, and the second would end in a backslash right before the closing quote.
    // Each has to arrive unchanged as the first argument. No such ROM files are created, as the
    // start does not ask for them.
    for (const std::string name :
         {"a\" -PATCH1 evil.ips \"b.smc", "ends in a backslash\\", "\"\"", "tab\tand\\\"quote"}) {
        // Without this, the arguments of the previous pass could be read as those of the present
        // one. On the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(record);
        start s = example();
        s.c.yakrodir = dir / "emu";
        // Quotes in the extra text do group words: y z arrives as one argument without its quotes.
        s.c.txtextra = "-x \"y z\"";
        s.game = {0, dir.path(), name};
        ASSERT_TRUE(loadermod::start_action(s.c, s.game).ok()) << name;
        EXPECT_EQ(fixtures::recorded_arguments(record),
                  (std::vector<std::string>{dir / name, "-frame", "5", "-joy4", "-vesa2", "-apu", "-sg1", "-x", "y z"}))
            << name;
    }
}

TEST(start_action, AProgramThatCannotRunIsToldInPlainWordsAndNothingStarts) {
    fixtures::temp_dir dir;
    const struct {
        const char* name;
        // Can hold nul bytes, which is why the second case gives the length 14 itself; built from
        // the bare literal, the string would end at the first nul, after three bytes.
        std::string content;
        bool executable;
        std::string why;  // after the program's path
    } cases[] = {
        {"no execute permission", "#!/bin/sh\ntouch \"$0.ran\"\n", false, " is not executable"},
        {"a Windows program", std::string("MZ\x90\0\x03\0\0\0\x04\0\0\0\xff\xff", 14) + std::string(64, '\0'), true,
         " is not a program this system can run"},
    };
    int number = 0;
    for (const auto& c : cases) {
        // With such a handler registered the kernel could pass the file on to another program, and
        // the expected refusal would not come.
        if (c.why.find("system can run") != std::string::npos &&
            std::filesystem::exists("/proc/sys/fs/binfmt_misc/DOSWin")) {
            std::printf("skipped %s: this system has a handler for Windows programs\n", c.name);
            continue;
        }
        const std::string emu = dir / std::to_string(++number);
        std::filesystem::create_directory(emu);
        fixtures::write_file(emu + "/yakro.exe", c.content);
        if (c.executable) fixtures::make_executable(emu + "/yakro.exe");
        start s = example();
        s.c.yakrodir = emu;
        // The message has three lines parted by \r\n: the heading, the command line as
        // buildcmdline writes it, and the program's path with the reason.
        EXPECT_EQ(loadermod::start_action(s.c, s.game).reason(), "Could not start the emulator:\r\n" +
                                                                     loadermod::buildcmdline(s.c, s.game) + "\r\n" +
                                                                     emu + "/yakro.exe" + c.why)
            << c.name;
        // The script names its mark after $0, its own path, so this file would exist if the first
        // case had run.
        EXPECT_FALSE(std::filesystem::exists(emu + "/yakro.exe.ran")) << c.name;
    }
}

TEST(startupcheck, WarnsOnlyWhenWarningsAreOnAndSomethingIsMissing) {
    fixtures::temp_dir dir;
    // The temporary directory itself holds nothing but this subdirectory, so it serves below as
    // one that exists without a program.
    std::filesystem::create_directory(dir / "full");
    fixtures::write_file(dir / "full/yakro.exe", "");
    EXPECT_EQ(loadermod::startup_warning(dir / "missing", 0), std::nullopt);
    // Both -1 and 1 switch the warning on here, unlike the ticks in buildcmdline, where -1 does
    // not count.
    EXPECT_EQ(loadermod::startup_warning(dir / "missing", -1), "Warning: yakro directory not found");
    EXPECT_EQ(loadermod::startup_warning(dir.path(), 1), "Warning: yakro not found");
    EXPECT_EQ(loadermod::startup_warning(dir / "full", 1), std::nullopt);
    EXPECT_EQ(loadermod::warntext_for("m"), "\r\n\r\nm");
    // The two results, 0 and -1, are values that startup_warning reads as off and on.
    EXPECT_EQ(loadermod::warnyakro_after(true), 0);
    EXPECT_EQ(loadermod::warnyakro_after(false), -1);
    EXPECT_EQ(loadermod::setemudir_message(dir.path()), "Waring: yakro not found");
    EXPECT_EQ(loadermod::setemudir_message(dir / "full"), std::nullopt);
}

}  // namespace
