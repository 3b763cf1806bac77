/*
 * Writes generated ROM images into temporary directories and checks the texts and flags that
 * read_game_details reports for them. Most cases go through details_of, which makes one image,
 * reads it and returns the result; cases about saved games or unreadable files set up their own
 * directory. The expected texts are compared byte for byte, including the line break inside
 * warnings and the differing capitals of "No" and "NO".
 */
#include "rom/game_details.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "rom/romtypename.h"
#include "support/fixtures.h"

namespace {

using fixtures::rom_image;

// Each call gets a fresh directory and a fresh name index, so no saved game or cached listing from
// one case can influence the next. The directory is gone once the result is returned.
loadermod::game_details details_of(const rom_image& image, const std::string& name = "game.smc") {
    platform::caseless_index names;
    fixtures::temp_dir dir;
    image.writeto(dir / name);
    return loadermod::read_game_details(dir.path(), name, names);
}

TEST(game_details, FillsTheSixTextsOfAProperImage) {
    const auto d = details_of(rom_image{});
    ASSERT_TRUE(d.status);
    EXPECT_EQ(d.labtitle, "SUPER TEST GAME      ");
    EXPECT_EQ(d.labtype, "ROM and Save RAM");
    EXPECT_EQ(d.labsize, "8 MBits");
    EXPECT_EQ(d.labssize, "64 Kbits");
    EXPECT_EQ(d.labram, "No Saved File Exists");
    EXPECT_EQ(d.labwarn, "");
    EXPECT_TRUE(d.headerok);
    EXPECT_FALSE(d.noheader);
    // 0x81C0 is 0x200 + 0x7FC0: the usual header place, moved up by the 512 bytes of a copier
    // header.
    EXPECT_EQ(d.header_offset, 0x81C0);
}

TEST(game_details, WarnsByTitleAndProbe) {
    // The length is given because a plain literal would end at the first NUL. Ten letters and
    // blanks plus eleven NULs make up the 21 bytes of a title.
    const std::string implausible("NUL PADDED\0\0\0\0\0\0\0\0\0\0\0", 21);
    const struct {
        const char* name;
        rom_image image;
        std::string warning;
    } cases[] = {
        {"21 blanks are plausible, no pair", {.title = std::string(21, ' '), .valid_pair = false}, ""},
        {"NUL padding without pair", {.title = implausible, .valid_pair = false}, "** WARNING **\r\nProbably not SNES"},
        {"tilde allowed", {.title = std::string(20, ' ') + "~", .valid_pair = false}, ""},
        {"0x7F not",
         {.title = std::string(20, ' ') + "\x7f", .valid_pair = false},
         "** WARNING **\r\nProbably not SNES"},
        {"byte above 126 not",
         {.title = std::string(20, ' ') + "\xe9", .valid_pair = false},
         "** WARNING **\r\nProbably not SNES"},
        {"pair without copier header, implausible title",
         {.size = 0x8000, .header_offset = 0x7FC0, .title = implausible},
         "** WARNING **\r\nNO HEADER"},
        {"pair without copier header, plausible title",
         {.size = 0x8000, .header_offset = 0x7FC0},
         "** WARNING **\r\nNO HEADER"},
        {"pair behind a copier header, implausible title", {.title = implausible}, ""},
    };
    // A title passes with bytes from blank to tilde, so 0x7F and 0xE9 fail. The title counts when
    // no valid pair is found; a valid pair silences that warning, but at 0x7FC0, with no copier
    // header in front, it brings "NO HEADER" whatever the title is.
    for (const auto& c : cases) EXPECT_EQ(details_of(c.image).labwarn, c.warning) << c.name;
}

TEST(game_details, NamesSizesAndTypes) {
    const struct {
        std::uint8_t romsize;
        const char* text;
    } sizes[] = {{6, "UNSURE"}, {7, "1 MBits"}, {10, "8 MBits"}, {13, "64 MBits"}, {14, "UNSURE"}, {255, "UNSURE"}};
    // Between 7 and 13 the size is 1 << (romsize - 7) MBits: 10 gives 1 << 3 = 8 and 13 gives 1 <<
    // 6 = 64. The neighbours 6 and 14 pin both ends of that range.
    for (const auto& s : sizes) EXPECT_EQ(details_of({.romsize = s.romsize}).labsize, s.text) << int(s.romsize);

    const struct {
        std::uint8_t sramsize;
        const char* size;
        const char* ram;
    } srams[] = {{0, "NONE", "No"},
                 {1, "16 Kbits", "No Saved File Exists"},
                 {3, "64 Kbits", "No Saved File Exists"},
                 {4, "UNSURE", "NO"}};
    // The listed sizes follow 8 << sramsize Kbits: 1 gives 16 and 3 gives 64. With 0 there is
    // nothing to save, so no saved file is looked for in the text; 4 is past the known sizes.
    for (const auto& s : srams) {
        const auto d = details_of({.sramsize = s.sramsize});
        EXPECT_EQ(d.labssize, s.size) << int(s.sramsize);
        EXPECT_EQ(d.labram, s.ram) << int(s.sramsize);
    }

    const struct {
        std::uint8_t type;
        const char* name;
    } types[] = {{0, "ROM Only"},
                 {1, "ROM and RAM"},
                 {2, "ROM and Save RAM"},
                 {3, "ROM and DSP1 chip"},
                 {4, "ROM, RAM and DSP1 chip"},
                 {5, "ROM, Save RAM and DSP1 chip"},
                 {0x13, "ROM and Super FX chip"},
                 {0x14, "NOT KNOWN"},
                 {0xE3, "ROM, RAM and GameBoy data"},
                 {0xF6, "ROM and DSP2 chip"},
                 {6, "NOT KNOWN"}};
    for (const auto& t : types) EXPECT_EQ(loadermod::romtypename(t.type), t.name) << int(t.type);
}

TEST(game_details, FindsTheSavedGameWithoutRegardToCase) {
    // One index serves all the calls below, so it has to notice entries that are added and removed
    // between them.
    platform::caseless_index names;
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "game.smc");
    EXPECT_EQ(loadermod::read_game_details(dir.path(), "game.smc", names).labram, "No Saved File Exists");
    // A directory with the right name is not a saved game. It is removed again so that the
    // upper-case file is the one possible match afterwards.
    std::filesystem::create_directory(dir / "game.srm");
    EXPECT_EQ(loadermod::read_game_details(dir.path(), "game.smc", names).labram, "No Saved File Exists");
    std::filesystem::remove(dir / "game.srm");
    fixtures::write_file(dir / "GAME.SRM", "");
    EXPECT_EQ(loadermod::read_game_details(dir.path(), "game.smc", names).labram, "Saved File Exists");

    // The last three characters are replaced whatever they are, dot or not: "game.1" loses
    // "e.1"... and becomes "gam" + "srm". Names of three characters or fewer leave just "srm".
    EXPECT_EQ(loadermod::saved_game_name("mario.smc"), "mario.srm");
    EXPECT_EQ(loadermod::saved_game_name("game.1"), "gamsrm");
    EXPECT_EQ(loadermod::saved_game_name("abc"), "srm");
    EXPECT_EQ(loadermod::saved_game_name("x"), "srm");
    fixtures::write_file(dir / "x", rom_image{}.bytes());
    EXPECT_TRUE(loadermod::read_game_details(dir.path(), "x", names).status)
        << "a one-character name is read like any other";
}

TEST(game_details, AShortFileReadsZerosPastItsEnd) {
    // The file ends ten bytes into the title, so "SHORT" and five blanks are read and the other
    // eleven bytes are zeros. The type byte is zero too, hence "ROM Only", and the NULs make the
    // title implausible.
    const auto d = details_of({.size = 0x81C0 + 10, .title = "SHORT", .valid_pair = false});
    ASSERT_TRUE(d.status);
    EXPECT_EQ(d.labtitle, "SHORT     " + std::string(11, '\0'));
    EXPECT_EQ(d.labtype, "ROM Only");
    EXPECT_EQ(d.labwarn, "** WARNING **\r\nProbably not SNES");
}

TEST(game_details, AFileThatCannotBeReadIsReportedWithItsReason) {
    platform::caseless_index names;
    fixtures::temp_dir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_directory(dir / "dir.smc");
    // Mode 0 makes the file unreadable to an ordinary user. The directory is opened to others
    // because mkdtemp creates it for its owner alone, and the check below may run as a different
    // user.
    rom_image{}.writeto(dir / "locked.smc");
    ::chmod((dir / "locked.smc").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    // Nobody writes to the pipe, so a plain blocking open for reading would hang here instead of
    // returning a status.
    for (const char* name : {"pipe.smc", "dir.smc", "gone.smc"}) {
        const auto d = loadermod::read_game_details(dir.path(), name, names);
        EXPECT_FALSE(d.status) << name;
        EXPECT_FALSE(d.status.reason().empty()) << name;
    }
    // Root may read a file whatever its mode, so this check has to run without root's rights.
    EXPECT_TRUE(fixtures::as_unprivileged(
        [&] { return !loadermod::read_game_details(dir.path(), "locked.smc", names).status; }));
}

}  // namespace
