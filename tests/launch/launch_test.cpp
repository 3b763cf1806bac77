#include <gtest/gtest.h>

#include <filesystem>

#include "launch/cmdline.h"
#include "launch/emulocation.h"
#include "launch/startaction.h"
#include "launch/startupcheck.h"
#include "support/fixtures.h"

namespace {

using loadermod::launchchoices;

launchchoices examplechoices() {
    launchchoices c;
    c.selectedindex = 0;
    c.yakrodir = "/EMU";
    c.gamesdir = "/GAMES";
    c.selectedname = "MARIO.SMC";
    c.chkefrate = 1;
    c.labfrate = "5";
    c.joy = 2;
    c.mode = 2;
    c.chkapu = 1;
    c.sg = 2;
    return c;
}

TEST(buildcmdline, BuildsTheCommandLineFromTheChoices) {
    const auto with = [](auto change) {
        launchchoices c;
        c.yakrodir = "/EMU";
        c.gamesdir = "/GAMES";
        c.selectedname = "MARIO.SMC";
        change(c);
        return c;
    };
    const struct {
        const char* name;
        launchchoices choices;
        std::string expected;
    } cases[] = {
        {"the example", examplechoices(), "/EMU/yakro \"/GAMES/MARIO.SMC\" -frame 5 -joy4 -vesa2 -apu -sg1 "},
        {"no options", with([](launchchoices&) {}), "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"extra text x", with([](launchchoices& c) { c.txtextra = "x"; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" x"},
        {"sg 1", with([](launchchoices& c) { c.sg = 1; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -sg0 "},
        {"sg 3", with([](launchchoices& c) { c.sg = 3; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -sg2 "},
        {"blanks-only file box", with([](launchchoices& c) { c.txtsram = "  "; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -sram    "},
        {"games in the root", with([](launchchoices& c) { c.gamesdir = "/"; }), "/EMU/yakro \"//MARIO.SMC\" "},
        {"emulator directory ending in separator", with([](launchchoices& c) { c.yakrodir = "/EMU/"; }), "/EMU//yakro \"/GAMES/MARIO.SMC\" "},
        {"unticked frame rate ignored", with([](launchchoices& c) { c.labfrate = "5"; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"a tick other than 1 does not count", with([](launchchoices& c) { c.chkint = -1; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" "},
        {"every option",
         with([](launchchoices& c) {
             c.chkefrate = 1; c.labfrate = "9"; c.joy = 1; c.romt = 2; c.mode = 3; c.chkint = 1; c.chkapu = 1; c.chkapu2 = 1;
             c.sg = 1; c.txtsram = "s"; c.txtpatch1 = "p1"; c.txtpatch2 = "p2"; c.txtpar1 = "a"; c.txtpar2 = "b";
             c.txtpar3 = "c"; c.txtextra = "-x y";
         }),
         "/EMU/yakro \"/GAMES/MARIO.SMC\" -frame 9 -joy -pal -vesa640 -int -apu -apu2 -sg0 -sram s -PATCH1 p1 -PATCH2 p2"
         " -PAR1 a -PAR2 b -PAR3 c -x y"},
        {"ntsc and vesa", with([](launchchoices& c) { c.romt = 1; c.mode = 1; }), "/EMU/yakro \"/GAMES/MARIO.SMC\" -ntcs -vesa "},
    };
    for (const auto& c : cases) EXPECT_EQ(loadermod::buildcmdline(c.choices), c.expected) << c.name;
}

TEST(emulocation, ChecksTheDirectoryAndTheProgramInIt) {
    fixtures::tempdir dir;
    std::filesystem::create_directory(dir / "emu");
    std::filesystem::create_directory(dir / "upper");
    std::filesystem::create_directory(dir / "dironly");
    std::filesystem::create_directory(dir / "dironly/yakro.exe");
    fixtures::writefile(dir / "emu/yakro.exe", "");
    fixtures::writefile(dir / "upper/YAKRO.EXE", "");
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu"));
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu/"));
    EXPECT_TRUE(loadermod::checkemudir(dir / "emu/yakro.exe")) << "a file passes the directory check";
    EXPECT_FALSE(loadermod::checkemudir(dir / "nothere"));
    EXPECT_FALSE(loadermod::checkemudir(""));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "emu"));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "emu/"));
    EXPECT_TRUE(loadermod::checkemuexe(dir / "upper"));
    EXPECT_EQ(loadermod::emulatorprogram(dir / "upper"), dir / "upper/YAKRO.EXE");
    EXPECT_FALSE(loadermod::checkemuexe(dir / "dironly"));
    EXPECT_FALSE(loadermod::checkemuexe(""));
}

TEST(startaction, RefusesInOrderOfPrecedence) {
    fixtures::tempdir dir;
    std::filesystem::create_directory(dir / "noexe");
    launchchoices c = examplechoices();
    c.selectedindex = -1;
    c.yakrodir = dir / "missing";
    EXPECT_EQ(loadermod::startaction(c), "Please select a game");
    c.selectedindex = 0;
    EXPECT_EQ(loadermod::startaction(c), "yakro directory not found");
    c.yakrodir = dir / "noexe";
    EXPECT_EQ(loadermod::startaction(c), "yakro not found");
}

class realstart : public ::testing::TestWithParam<const char*> {};

TEST_P(realstart, StartsTheEmulatorWithTheRomPathAsOneArgumentAndNoShell) {
    fixtures::tempdir dir;
    const std::string emudir = dir / "my emu";
    std::filesystem::create_directories(emudir);
    std::filesystem::create_directories(dir / "my games");
    const std::string record = dir / "record";
    fixtures::writefile(emudir + "/" + GetParam(), fixtures::recordingscript(record));
    fixtures::makeexecutable(emudir + "/" + GetParam());
    launchchoices c = examplechoices();
    c.yakrodir = emudir;
    c.gamesdir = dir / "my games";
    c.selectedname = "Super Game (E).smc";
    c.txtextra = "; touch " + dir / "pwned" + " $(id) | `id` word";
    ASSERT_EQ(loadermod::startaction(c), "");
    EXPECT_EQ(fixtures::recordedarguments(record),
              (std::vector<std::string>{dir / "my games/Super Game (E).smc", "-frame", "5", "-joy4", "-vesa2", "-apu", "-sg1", ";",
                                        "touch", dir / "pwned", "$(id)", "|", "`id`", "word"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

INSTANTIATE_TEST_SUITE_P(programnames, realstart, ::testing::Values("yakro.exe", "YAKRO.EXE"));

TEST(startaction, AStartTheSystemRefusesNamesTheCommandAndTheReason) {
    fixtures::tempdir dir;
    fixtures::writefile(dir / "yakro.exe", "#!/bin/sh\n");  // not executable
    launchchoices c = examplechoices();
    c.yakrodir = dir.path();
    const std::string message = loadermod::startaction(c);
    EXPECT_NE(message.find(loadermod::buildcmdline(c)), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
}

TEST(startupcheck, WarnsOnlyWhenWarningsAreOnAndSomethingIsMissing) {
    fixtures::tempdir dir;
    std::filesystem::create_directory(dir / "full");
    fixtures::writefile(dir / "full/yakro.exe", "");
    EXPECT_EQ(loadermod::startupwarning(dir / "missing", 0), std::nullopt);
    EXPECT_EQ(loadermod::startupwarning(dir / "missing", -1), "Warning: yakro directory not found");
    EXPECT_EQ(loadermod::startupwarning(dir.path(), 1), "Warning: yakro not found");
    EXPECT_EQ(loadermod::startupwarning(dir / "full", 1), std::nullopt);
    EXPECT_EQ(loadermod::warntextfor("m"), "\r\n\r\nm");
    EXPECT_EQ(loadermod::warnyakroafter(true), 0);
    EXPECT_EQ(loadermod::warnyakroafter(false), -1);
    EXPECT_EQ(loadermod::setemudirmessage(dir.path()), "Waring: yakro not found");
    EXPECT_EQ(loadermod::setemudirmessage(dir / "full"), std::nullopt);
}

}  // namespace
