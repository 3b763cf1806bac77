/*
 * Exercises loading and saving of the settings file, from exact bytes and defaults to damaged
 * input, refused values and interrupted saves. The tests write a file, pass it through loadini or
 * saveini, and compare either the values or the bytes on disk. expect_same walks the setting
 * table, so the round trips follow the table when it grows, while the tests with literal file
 * texts must be edited by hand. Checks that depend on file permissions run through
 * as_unprivileged, because root would get past them.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/profile.h"
#include "settings/location.h"
#include "settings/readini.h"
#include "settings/setting_table.h"
#include "support/fixtures.h"
#include "support/setting_values.h"

namespace {

using fixtures::read_file;
using fixtures::write_file;

// These values differ from the first-start defaults, so a setting that is lost on the way shows
// up. The texts hold blanks, quotes and a semicolon to prove that they come back unaltered, and -1
// tests the sign. The given gamesdir must exist if the values are to survive a load.
settings::choices every_value_changed(const std::string& gamesdir) {
    settings::choices v;
    v.yakrodir = "/opt/yakro emu";
    v.warnyakro = -1;
    v.gamesdir = gamesdir;
    v.txtextra = "-extra \"quoted\" ; text";
    v.chkint = 1;
    v.chkapu = 1;
    v.chkapu2 = 1;
    v.chkefrate = 1;
    v.frate = 7;
    v.filter = 1;
    v.joy = 2;
    v.romt = 1;
    v.mode = 3;
    v.sg = 2;
    return v;
}

void expect_same(const settings::choices& a, const settings::choices& b) {
    // Each table entry holds a member pointer for its kind, and kind says which of the two may be
    // followed.
    for (const settings::setting& entry : settings::setting_table()) {
        if (entry.kind == settings::setting_kind::number)
            EXPECT_EQ(a.*entry.number, b.*entry.number) << entry.key;
        else
            EXPECT_EQ(a.*entry.text, b.*entry.text) << entry.key;
    }
}

TEST(settings, SaveThenLoadRestoresEveryValueInKeyOrder) {
    fixtures::temp_dir dir;
    // Without this directory loadini would replace the stored path by its fallback and the
    // comparison would fail.
    std::filesystem::create_directory(dir / "games");
    const std::string inifile = settings::ini_file_for(dir.path());
    const settings::choices saved = every_value_changed(dir / "games");
    ASSERT_TRUE(settings::saveini(saved, inifile));
    expect_same(settings::loadini(inifile, dir.path()), saved);
    EXPECT_EQ(read_file(inifile),
              "[yakroLOAD]\r\nyakrodir=/opt/yakro emu\r\nwarnyakro=-1\r\nsmcgames=" + dir / "games" +
                  "\r\ntxtextra=-extra \"quoted\" ; text\r\nint=1\r\napu=1\r\napu2=1\r\nefrate=1\r\n"
                  "frate=7\r\nfilter=1\r\njoy=2\r\nromt=1\r\nmode=3\r\nsg=2\r\n");
}

TEST(settings, EveryKeyRoundTripsAtBothEndsOfItsRange) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    const std::string inifile = settings::ini_file_for(dir.path());
    for (const bool highest : {false, true}) {
        SCOPED_TRACE(highest ? "highest" : "lowest");
        const settings::choices saved = fixtures::every_setting_at(highest, dir / "games");
        ASSERT_TRUE(settings::saveini(saved, inifile));
        // The fallback is deliberately another path than the saved one, so a games directory that
        // was dropped cannot pass unnoticed.
        expect_same(settings::loadini(inifile, "/loader"), saved);
        const std::string written = read_file(inifile);
        std::size_t at = 0;
        for (const settings::setting& entry : settings::setting_table()) {
            // The search resumes where the last key was found, which checks the order as well as
            // the presence. The line break in front ties the match to the start of a line; without
            // it "frate=" would also be found inside "efrate=". After one missing key the later
            // ones fail too, as at stays npos.
            at = written.find(std::string("\r\n") + entry.key + "=", at);
            EXPECT_NE(at, std::string::npos) << entry.key << " is missing or out of order";
        }
    }
}

TEST(settings, AMissingFileGivesTheFirstStartDefaults) {
    fixtures::temp_dir dir;
    const settings::choices v = settings::loadini(dir / "yakroload.ini", dir.path());
    EXPECT_EQ(v.yakrodir, "");
    EXPECT_EQ(v.warnyakro, 0);
    EXPECT_EQ(v.gamesdir, dir.path()) << "an empty games directory falls back to the loader's";
    EXPECT_EQ(v.txtextra, "");
    EXPECT_EQ(v.chkint + v.chkapu + v.chkapu2 + v.chkefrate, 0);
    EXPECT_EQ(v.frate, 1) << "0 is outside the scroll bar's range";
    EXPECT_EQ(v.filter + v.joy + v.romt + v.mode + v.sg, 0);
}

TEST(settings, AHandWrittenFileKeepsEverythingElseAfterASave) {
    fixtures::temp_dir dir;
    const std::string inifile = settings::ini_file_for(dir.path());
    // The section and two keys are spelled in other capitals than the loader's own. They must be
    // matched all the same and keep their spelling, while the comments, the unknown key and the
    // foreign sections stay where they are.
    write_file(inifile,
               "; my settings\r\n[Other]\r\nkeep=me\r\n\r\n[YAKROload]\r\n; "
               "note\r\nYAKRODIR=/old\r\nSmcGames=/nowhere\r\nextra=1\r\n"
               "[Last]\r\nz=9\r\n");
    settings::choices v = settings::loadini(inifile, dir.path());
    EXPECT_EQ(v.yakrodir, "/old");
    EXPECT_EQ(v.gamesdir, dir.path()) << "a stored directory that no longer exists falls back";
    v.yakrodir = "/new";
    ASSERT_TRUE(settings::saveini(v, inifile));
    // Keys that the file lacked are added at the end of their own section, before [Last], in table
    // order. Existing keys are changed in place.
    EXPECT_EQ(
        read_file(inifile),
        "; my settings\r\n[Other]\r\nkeep=me\r\n\r\n[YAKROload]\r\n; note\r\nYAKRODIR=/new\r\nSmcGames=" + dir.path() +
            "\r\nextra=1\r\nwarnyakro=0\r\ntxtextra=\r\nint=0\r\napu=0\r\napu2=0\r\nefrate=0\r\nfrate=1\r\nfilter=0\r\n"
            "joy=0\r\nromt=0\r\nmode=0\r\nsg=0\r\n[Last]\r\nz=9\r\n");
}

TEST(settings, TheGamesDirectoryIsFoundUnderTheKeyWithABlank) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "roms");
    const std::string inifile = dir / "yakroload.ini";
    write_file(inifile, "[yakroLOAD]\r\nsmcgames=" + dir / "roms" + "\r\n");
    // The key asked for ends in a blank that the file does not have, and is still found.
    EXPECT_EQ(loadermod::readinistr("yakroLOAD", "smcgames ", platform::profile_document(inifile)), dir / "roms");
    EXPECT_EQ(settings::loadini(inifile, "/loader").gamesdir, dir / "roms");
    // This path exists but names the settings file itself, so a mere test for existence would
    // accept it.
    write_file(inifile, "[yakroLOAD]\r\nsmcgames=" + dir / "yakroload.ini" + "\r\n");
    EXPECT_EQ(settings::loadini(inifile, "/loader").gamesdir, "/loader") << "a file is no games directory";
}

TEST(settings, ALongTextReadsBackAsItsFirst254Characters) {
    fixtures::temp_dir dir;
    const std::string inifile = dir / "yakroload.ini";
    const std::string text(300, 'a');
    ASSERT_TRUE(WritePrivateProfileStringA("yakroLOAD", "txtextra", text, inifile));
    // The file holds the 300 characters in full; the limit of 254 applies when the value is read.
    EXPECT_EQ(loadermod::readinistr("yakroLOAD", "txtextra", platform::profile_document(inifile)), text.substr(0, 254));
}

// The separator is added even when the directory already ends in one, so "/" + "/yakroload.ini"
// starts with two.
TEST(settings, TheRootLoaderUsesTwoSeparators) { EXPECT_EQ(settings::ini_file_for("/"), "//yakroload.ini"); }

TEST(settings, BadInputLoadsWithinTheControlsRanges) {
    fixtures::temp_dir dir;
    const std::string inifile = dir / "yakroload.ini";
    std::string garbage = "\x01\x02\xff garbage [[[ ==\r\n";
    // A line of 100 KB stands before the section, so the loader has to get past it to find the
    // values.
    garbage += std::string(100 * 1024, 'q') + "\r\n";
    // The values miss their ranges in different ways. A frate of "12abc" is read as 12 and limited
    // to 9, but joy=3 and mode=4 fall back to 0 instead of the nearest limit. The one valid entry,
    // apu2=1, shows that its bad neighbours do not spoil it.
    garbage +=
        "[yakroLOAD]\r\nwarnyakro=99999\r\nfrate=12abc\r\nfilter=-40000\r\njoy=3\r\nromt=-1\r\nmode=4\r\nsg=77\r\n"
        "int=2\r\napu=-1\r\napu2=1\r\nefrate=x\r\n";
    // The length is passed so that the leading NULs get into the string; a plain literal would
    // come out empty.
    garbage += std::string("\0\0binary\xfe\r\n", 12);
    write_file(inifile, garbage);
    const settings::choices v = settings::loadini(inifile, dir.path());
    EXPECT_EQ(v.warnyakro, 0) << "outside the 16-bit range";
    EXPECT_EQ(v.frate, 9) << "12 is past the top of 1..9";
    EXPECT_EQ(v.filter, 0);
    EXPECT_EQ(v.joy, 0);
    EXPECT_EQ(v.romt, 0);
    EXPECT_EQ(v.mode, 0);
    EXPECT_EQ(v.sg, 0);
    EXPECT_EQ(v.chkint, 0);
    EXPECT_EQ(v.chkapu, 0);
    EXPECT_EQ(v.chkapu2, 1);
    EXPECT_EQ(v.chkefrate, 0);
    // The reader itself returns the raw 12, so the limit to 9 is applied by loadini.
    EXPECT_EQ(loadermod::readiniint("yakroLOAD", "frate", platform::profile_document(inifile)), 12);
}

TEST(settings, ASaveThatCannotWriteIsReportedAndLeavesTheOldFile) {
    fixtures::temp_dir dir;
    // The inner directory is the one to be locked; the outer one is opened so that another user
    // can reach it.
    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    const std::string inifile = settings::ini_file_for(locked);
    const std::string old = "[yakroLOAD]\r\nyakrodir=/old\r\n";
    write_file(inifile, old);
    ::chmod(inifile.c_str(), 0644);
    ::chmod(locked.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    // The file itself belongs to the user who runs the test, and the directory admits no new
    // entries, so an unprivileged save has no way to write.
    EXPECT_TRUE(fixtures::as_unprivileged([&] {
        const platform::Status saved = settings::saveini(every_value_changed(locked), inifile).status;
        return !saved && !saved.reason().empty();
    }));
    EXPECT_EQ(read_file(inifile), old);
}

TEST(settings, AValueWithALineBreakIsRefusedAndTheRestIsSaved) {
    fixtures::temp_dir dir;
    const std::string inifile = dir / "yakroload.ini";
    settings::choices v = every_value_changed(dir.path());
    write_file(inifile, "[yakroLOAD]\r\nsmcgames=/old/games\r\n");
    // Written as it stands, this value would end its line and start a section of its own, with x=1
    // inside it.
    v.gamesdir = dir / "games\r\n[evil]\r\nx=1";
    const settings::save_result saved = settings::saveini(v, inifile);
    // A refused key is listed and makes the status a failure, yet the save goes on with the other
    // keys.
    EXPECT_EQ(saved.refused, std::vector<std::string>{"smcgames"});
    EXPECT_EQ(saved.status.reason(), "a settings value may not hold a line break");
    const std::string written = read_file(inifile);
    EXPECT_EQ(written.find("evil"), std::string::npos);
    EXPECT_NE(written.find("smcgames=/old/games\r\n"), std::string::npos) << "the refused key keeps its old value";
    // In table order sg comes after smcgames, so finding it proves that the refusal did not end
    // the save.
    EXPECT_NE(written.find("sg=2\r\n"), std::string::npos);
}

}  // namespace

namespace {

// The temporary files that saves of inifile left in its directory.
std::vector<std::string> temporaries_of(const std::string& directory) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".yakroload.ini.") && name.ends_with(".tmp")) found.push_back(name);
    }
    return found;
}

TEST(settings, ASaveKilledAtAnyMomentLeavesTheOldSettingsOrTheNewAndNoTemporaryFile) {
    fixtures::temp_dir dir;
    const std::string inifile = settings::ini_file_for(dir.path());
    // A long comment makes each save write about 200 KB, so that kills land inside it.
    std::string padding;
    // Each line is 1003 bytes long, so 200 of them come to 200,600 bytes.
    for (int line = 0; line < 200; ++line) padding += ";" + std::string(1000, 'c') + "\r\n";
    settings::choices old_values = every_value_changed(dir.path());
    settings::choices new_values = old_values;
    new_values.yakrodir = "/new/emulator";
    new_values.txtextra = "-new";
    new_values.frate = 2;
    new_values.sg = 0;
    // Both reference files are made from the same padding, so they differ in the settings alone.
    // That allows the result of each round to be compared with them byte for byte.
    write_file(inifile, padding);
    ASSERT_TRUE(settings::saveini(new_values, inifile));
    const std::string new_bytes = read_file(inifile);
    write_file(inifile, padding);
    ASSERT_TRUE(settings::saveini(old_values, inifile));
    const std::string old_bytes = read_file(inifile);
    // If the two were equal, a mixture of them could not be told from a whole file.
    ASSERT_NE(old_bytes, new_bytes);

    // The delay grows by 250 microseconds a round, from 0 in the first to 9750 in the last.
    for (int round = 0; round < 40; ++round) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The child alternates between both sets of values until it is killed, so it never
            // returns into the test's own code.
            for (int save = 0;; ++save) settings::saveini(save % 2 == 0 ? new_values : old_values, inifile);
        }
        // The kill lands at a different point of a save in each round; any point must do.
        ::usleep(static_cast<useconds_t>(round * 250));
        ::kill(saver, SIGKILL);
        ::waitpid(saver, nullptr, 0);
        // The child has been waited for by now, so nothing can change the file during this read.
        const std::string after = read_file(inifile);
        ASSERT_TRUE(after == old_bytes || after == new_bytes) << "round " << round << " left a mixture";
        // A killed process cannot remove its own temporary file, so the next successful save has
        // to. It also puts the old values back for the next round.
        ASSERT_TRUE(settings::saveini(old_values, inifile));
        ASSERT_EQ(temporaries_of(dir.path()), std::vector<std::string>{}) << "round " << round;
    }
}

}  // namespace

namespace {

using fixtures::environment_setting;

// A loader in a system program directory is an installed copy even where it may write there (as
// root), and a home of "/" gives a well-formed path.
TEST(settings, ALoaderInASystemDirectoryIsInstalledWhoeverRunsIt) {
    fixtures::temp_dir config;
    // The variable goes back to its former state at the end of the test. The settings further down
    // are undone first, in reverse order, so this one restores the value from before the test.
    const environment_setting xdg("XDG_CONFIG_HOME", config.path());
    // For these directories the settings must land under the configuration directory, even if root
    // could write beside the loader.
    for (const char* system : {"/usr/bin", "/usr/games", "/usr/local/bin", "/bin"})
        EXPECT_EQ(settings::locate_settings(system).inifile, config / "yakroload/yakroload.ini") << system;
    EXPECT_EQ(settings::locate_settings(config.path()).inifile, config / "yakroload.ini")
        << "a writable directory elsewhere is a portable copy";
    const environment_setting no_xdg("XDG_CONFIG_HOME", std::nullopt);
    const environment_setting root_home("HOME", "/");
    // With no XDG_CONFIG_HOME the path is built from HOME, and "/" must not lead to a double slash
    // in front of .config.
    EXPECT_EQ(settings::locate_settings("/usr/bin").inifile, "/.config/yakroload/yakroload.ini");
}

// The directory of an installed loader's settings that cannot be made is the cause told.
TEST(settings, ASettingsDirectoryThatCannotBeMadeIsTheCauseTold) {
    fixtures::temp_dir dir;
    // The mode 0555 set below forbids new entries, so the missing yakroload directory cannot be
    // created inside it.
    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    const std::string reason = fixtures::as_unprivileged([&] {
        return settings::saveini(every_value_changed(locked), locked + "/yakroload/yakroload.ini").status.reason();
    });
    // The text names the directory and the system's reason. A message about the settings file
    // would hide the step that really failed.
    EXPECT_EQ(reason, "The directory " + locked + "/yakroload could not be made: Permission denied");
}

}  // namespace
