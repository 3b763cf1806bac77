/*
 * Compares the printed ROM list with text spelled out here, and checks how that text reaches a
 * file. Images are written to a temporary directory, romlist reads them by name and returns the
 * whole list as one string, and an optional observer hears of progress and of files that could not
 * be read. The file functions are tested apart from the list: writelistfile takes finished text,
 * so a short string is enough for them.
 */
#include "report/romlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "product.h"
#include "report/linewriter.h"
#include "support/fixtures.h"

namespace {

using fixtures::romimage;

// One rule is 80 dashes and a line end. It closes the heading and appears three times in the
// footer.
const std::string rule = std::string(80, '-') + "\r\n";
const std::string heading = "SNES ROMs\r\n\r\nFile Name          Game Title            Size      Type of ROM\r\n" + rule;

// The caller supplies the blanks around the number, since the line writer sets a blank on both
// sides of it.
std::string footer(const std::string& count) {
    return rule + "NO. of ROMs = " + count + "\r\n" + rule + "List created by YAKRO Loader. " + product::makerweb +
           "\r\nNOTE: Please do NOT upload this list to c.e.game-consoles or c.e.misc.\r\n" + rule;
}

// tab(6) pads "abc" with two blanks, while tab(7) finds the writer already in column 7 and adds
// none. tab(3) lies behind the writer, so it ends the line and pads the next one to column 3.
TEST(linewriter, TabsToAColumnOrOntoTheNextLine) {
    std::string out;
    report::linewriter w(out);
    w.write("abc");
    w.tab(6);
    w.write("x");
    w.tab(7);
    w.write("y");
    w.tab(3);
    w.write("z");
    w.writenumber(12);
    w.endline();
    EXPECT_EQ(out, "abc  xy\r\n  z 12 \r\n");
}

// No entries still give the full frame: four lines above, six below.
TEST(romlist, AnEmptyListHasTenLines) {
    fixtures::tempdir dir;
    EXPECT_EQ(report::romlist(dir.path(), {}), heading + footer(" 0 "));
}

// Names of up to 19 columns share a line with the title, which starts in column 20. Wider ones are
// cut to 20 columns and push the title to the next line. Width is counted in characters, not
// bytes: the accented names take two bytes for each letter.
TEST(romlist, LaysOutNamesOfEveryLength) {
    fixtures::tempdir dir;
    const std::vector<std::string> names = {"eighteen_chars.smc", "nineteen_chars1.smc", "twenty_chars_nam.smc",
                                            "name_of_25_characters.smc", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.smc",
                                            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.smc"};
    for (const auto& name : names) romimage{}.writeto(dir / name);
    const std::string tail = "SUPER TEST GAME       8 Mbits   ROM and Save RAM\r\n";
    const std::string e14 = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    // With ".smc" this is 21 columns wide, one too many, so the expected row ends in ".sm".
    const std::string e17 = e14 + "\xc3\xa9\xc3\xa9\xc3\xa9";
    EXPECT_EQ(report::romlist(dir.path(), names),
              heading + "eighteen_chars.smc " + tail + "nineteen_chars1.smc" + tail + "twenty_chars_nam.smc\r\n" +
                  std::string(19, ' ') + tail + "name_of_25_character\r\n" + std::string(19, ' ') + tail + e14 + ".smc " + tail +
                  e17 + ".sm\r\n" + std::string(19, ' ') + tail + footer(" 6 "));
}

// Either a valid pair or a printable title earns a row. "nopair.smc" has neither and is missing
// from both the rows and the count of 4.
TEST(romlist, ListsAnImplausibleTitleOnlyWithAValidPair) {
    fixtures::tempdir dir;
    // The length is given because the title must be exactly 21 bytes: ten here and eleven NULs.
    const std::string implausible = std::string("BAD\x01TITLE\xff", 10) + std::string(11, '\0');
    romimage{.title = implausible}.writeto(dir / "withpair.smc");
    romimage{.title = implausible, .validpair = false}.writeto(dir / "nopair.smc");
    romimage{.title = "PLAIN", .romtype = 0x14, .romsize = 6, .validpair = false}.writeto(dir / "plain.smc");
    // Size bytes double the size step by step: 7 is 1 Mbit, 10 is 8 and 13 is 64. The 6 above lies
    // below that range and prints as UNSURE.
    romimage{.romsize = 13}.writeto(dir / "big.smc");
    romimage{.romsize = 7}.writeto(dir / "small.smc");
    const std::string list = report::romlist(dir.path(), {"withpair.smc", "nopair.smc", "plain.smc", "big.smc", "small.smc"});
    EXPECT_EQ(list, heading + "withpair.smc       BAD TITLE             8 Mbits   ROM and Save RAM\r\n"
                              "plain.smc          PLAIN                 UNSURE    NOT KNOWN\r\n"
                              "big.smc            SUPER TEST GAME       64 Mbits  ROM and Save RAM\r\n"
                              "small.smc          SUPER TEST GAME       1 Mbits   ROM and Save RAM\r\n" +
                        footer(" 4 "));
}

// A directory and a missing name are reported in entry order and get no row, but they still count
// as progress, so the last value is 3 of 3.
TEST(romlist, LeavesOutAndReportsWhatCannotBeRead) {
    fixtures::tempdir dir;
    std::filesystem::create_directory(dir / "dir.smc");
    romimage{}.writeto(dir / "good.smc");
    std::vector<std::string> reported;
    std::size_t lastdone = 0;
    report::romlistobserver observer;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        reported.push_back(path + ": " + status.reason);
    };
    observer.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 3u);
        lastdone = done;
    };
    const std::string list = report::romlist(dir.path(), {"dir.smc", "gone.smc", "good.smc"}, observer);
    EXPECT_EQ(list, heading + "good.smc           SUPER TEST GAME       8 Mbits   ROM and Save RAM\r\n" + footer(" 1 "));
    // Path and reason are one string on both sides, so the message can simply be joined to the
    // directory.
    EXPECT_EQ(reported, (std::vector<std::string>{dir / "dir.smc: Is a directory", dir / "gone.smc: No such file or directory"}));
    EXPECT_EQ(lastdone, 3u);
}

// An empty name and one with an asterisk are refused. Replacing 10000 bytes by five shows that
// nothing of the old text stays behind, and neither a missing parent directory nor a directory as
// the target can be written.
TEST(listfile, ChecksTheNameAndReplacesAnExistingFileWhole) {
    fixtures::tempdir dir;
    EXPECT_FALSE(report::checklistname(""));
    EXPECT_FALSE(report::checklistname(dir / "*.txt"));
    EXPECT_TRUE(report::checklistname(dir / "list.txt"));
    const std::string file = dir / "list.txt";
    EXPECT_FALSE(report::listfileexists(file));
    fixtures::writefile(file, std::string(10000, 'o'));
    EXPECT_TRUE(report::listfileexists(file));
    ASSERT_TRUE(report::writelistfile(file, "new\r\n"));
    EXPECT_EQ(fixtures::readfile(file), "new\r\n");
    EXPECT_FALSE(report::writelistfile(dir / "missing/list.txt", "x"));
    EXPECT_FALSE(report::writelistfile(dir.path(), "x"));
    EXPECT_FALSE(report::listfileexists(dir.path())) << "a directory asks no overwrite question";
}

}  // namespace
