/*
 * Checks the details read from SNES images by writing generated images to temporary directories
 * and comparing the returned texts and flags. Tests that need one image go through detailsof;
 * those on saved games and unreadable files keep one directory and one name index over several
 * calls. The rules for warnings, sizes and types are run from tables of cases.
 */
#include "rom/gamedetails.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "rom/romtypename.h"
#include "support/fixtures.h"

namespace {

using fixtures::romimage;

// Each call gets an empty index and a fresh directory, so no case can see the files of another.
loadermod::gamedetails detailsof(const romimage& image, const std::string& name = "game.smc") {
    platform::caselessindex names;
    fixtures::tempdir dir;
    image.writeto(dir / name);
    return loadermod::readgamedetails(dir.path(), name, names);
}

TEST(gamedetails, FillsTheSixTextsOfAProperImage) {
    const auto d = detailsof(romimage{});
    ASSERT_TRUE(d.status);
    EXPECT_EQ(d.labtitle, "SUPER TEST GAME      ");
    EXPECT_EQ(d.labtype, "ROM and Save RAM");
    EXPECT_EQ(d.labsize, "8 MBits");
    EXPECT_EQ(d.labssize, "64 Kbits");
    EXPECT_EQ(d.labram, "No Saved File Exists");
    EXPECT_EQ(d.labwarn, "");
    EXPECT_TRUE(d.headerok);
    EXPECT_FALSE(d.noheader);
    EXPECT_EQ(d.headeroffset, 0x81C0);
}

TEST(gamedetails, WarnsByTitleAndProbe) {
    // Ten characters and eleven NULs make 21. Without the explicit length the string would end at
    // the first NUL and be padded with blanks, which are plausible.
    const std::string implausible("NUL PADDED\0\0\0\0\0\0\0\0\0\0\0", 21);
    // A valid pair outranks the title: without a copier header it gives NO HEADER, behind one it
    // gives no warning. Without a pair the title decides, where 32 and 126 pass and 0, 127 and
    // 0xE9 do not.
    const struct {
        const char* name;
        romimage image;
        std::string warning;
    } cases[] = {
        {"21 blanks are plausible, no pair", {.title = std::string(21, ' '), .validpair = false}, ""},
        {"NUL padding without pair", {.title = implausible, .validpair = false}, "** WARNING **\r\nProbably not SNES"},
        {"tilde allowed", {.title = std::string(20, ' ') + "~", .validpair = false}, ""},
        {"0x7F not", {.title = std::string(20, ' ') + "\x7f", .validpair = false}, "** WARNING **\r\nProbably not SNES"},
        {"byte above 126 not", {.title = std::string(20, ' ') + "\xe9", .validpair = false}, "** WARNING **\r\nProbably not SNES"},
        {"pair without copier header, implausible title", {.size = 0x8000, .headeroffset = 0x7FC0, .title = implausible},
         "** WARNING **\r\nNO HEADER"},
        {"pair without copier header, plausible title", {.size = 0x8000, .headeroffset = 0x7FC0}, "** WARNING **\r\nNO HEADER"},
        {"pair behind a copier header, implausible title", {.title = implausible}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(detailsof(c.image).labwarn, c.warning) << c.name;
}

TEST(gamedetails, NamesSizesAndTypes) {
    // The named sizes are 2^(romsize-7) MBits, so 10 gives 2^3 = 8. The values 6 and 14 lie just
    // outside.
    const struct {
        std::uint8_t romsize;
        const char* text;
    } sizes[] = {{6, "UNSURE"}, {7, "1 MBits"}, {10, "8 MBits"}, {13, "64 MBits"}, {14, "UNSURE"}, {255, "UNSURE"}};
    for (const auto& s : sizes) EXPECT_EQ(detailsof({.romsize = s.romsize}).labsize, s.text) << int(s.romsize);

    // The named sizes fit 2^(sramsize+3) Kbits, so 3 gives 64. The texts "No" and "NO" differ only
    // in case and belong to different codes.
    const struct {
        std::uint8_t sramsize;
        const char* size;
        const char* ram;
    } srams[] = {{0, "NONE", "No"}, {1, "16 Kbits", "No Saved File Exists"}, {3, "64 Kbits", "No Saved File Exists"}, {4, "UNSURE", "NO"}};
    for (const auto& s : srams) {
        const auto d = detailsof({.sramsize = s.sramsize});
        EXPECT_EQ(d.labssize, s.size) << int(s.sramsize);
        EXPECT_EQ(d.labram, s.ram) << int(s.sramsize);
    }

    const struct {
        std::uint8_t type;
        const char* name;
    } types[] = {{0, "ROM Only"}, {1, "ROM and RAM"}, {2, "ROM and Save RAM"}, {3, "ROM and DSP1 chip"},
                 {4, "ROM, RAM and DSP1 chip"}, {5, "ROM, Save RAM and DSP1 chip"}, {0x13, "ROM and Super FX chip"},
                 {0x14, "NOT KNOWN"}, {0xE3, "ROM, RAM and GameBoy data"}, {0xF6, "ROM and DSP2 chip"}, {6, "NOT KNOWN"}};
    for (const auto& t : types) EXPECT_EQ(loadermod::romtypename(t.type), t.name) << int(t.type);
}

TEST(gamedetails, FindsTheSavedGameWithoutRegardToCase) {
    // One index serves all the calls, so a lookup must notice what was created or removed since
    // the last one. A directory named game.srm is not a saved game.
    platform::caselessindex names;
    fixtures::tempdir dir;
    romimage{}.writeto(dir / "game.smc");
    EXPECT_EQ(loadermod::readgamedetails(dir.path(), "game.smc", names).labram, "No Saved File Exists");
    std::filesystem::create_directory(dir / "game.srm");
    EXPECT_EQ(loadermod::readgamedetails(dir.path(), "game.smc", names).labram, "No Saved File Exists");
    std::filesystem::remove(dir / "game.srm");
    fixtures::writefile(dir / "GAME.SRM", "");
    EXPECT_EQ(loadermod::readgamedetails(dir.path(), "game.smc", names).labram, "Saved File Exists");

    // The last three characters are replaced whatever they are: "game.1" loses "e.1". A name of
    // three or fewer leaves just "srm".
    EXPECT_EQ(loadermod::savedgamename("mario.smc"), "mario.srm");
    EXPECT_EQ(loadermod::savedgamename("game.1"), "gamsrm");
    EXPECT_EQ(loadermod::savedgamename("abc"), "srm");
    EXPECT_EQ(loadermod::savedgamename("x"), "srm");
    fixtures::writefile(dir / "x", romimage{}.bytes());
    EXPECT_TRUE(loadermod::readgamedetails(dir.path(), "x", names).status) << "a one-character name is read like any other";
}

TEST(gamedetails, AShortFileReadsZerosPastItsEnd) {
    // The file ends ten bytes into the header record, so eleven title bytes and the type read as
    // zeros. Type 0 is "ROM Only", and the NULs make the title implausible.
    const auto d = detailsof({.size = 0x81C0 + 10, .title = "SHORT", .validpair = false});
    ASSERT_TRUE(d.status);
    EXPECT_EQ(d.labtitle, "SHORT     " + std::string(11, '\0'));
    EXPECT_EQ(d.labtype, "ROM Only");
    EXPECT_EQ(d.labwarn, "** WARNING **\r\nProbably not SNES");
}

TEST(gamedetails, AFileThatCannotBeReadIsReportedWithItsReason) {
    platform::caselessindex names;
    fixtures::tempdir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_directory(dir / "dir.smc");
    romimage{}.writeto(dir / "locked.smc");
    ::chmod((dir / "locked.smc").c_str(), 0);
    ::chmod(dir.path().c_str(), 0755);
    // Opening a pipe that has no writer for reading normally blocks, so the pipe must be turned
    // down without waiting.
    for (const char* name : {"pipe.smc", "dir.smc", "gone.smc"}) {
        const auto d = loadermod::readgamedetails(dir.path(), name, names);
        EXPECT_FALSE(d.status) << name;
        EXPECT_FALSE(d.status.reason.empty()) << name;
    }
    // Root is not held back by permission bits, so another user reads the locked file. Mode 0755
    // on the directory lets that user reach it.
    EXPECT_TRUE(fixtures::asunprivileged([&] { return !loadermod::readgamedetails(dir.path(), "locked.smc", names).status; }));
}

}  // namespace
