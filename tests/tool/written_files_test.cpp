// What yakrotool writes besides its output: the fixdat, the report and the ROM list never take
// the place of what the run reads, and every name in them reads back as the list gave it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "dat/dat_file.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using tool_run::run;
using tool_run::yakrotool;

// A folder with an image, the list beside it (read-only, as a downloaded list may be), a link to
// the list and an earlier report.
struct inputs {
    fixtures::temp_dir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string games = dir / "games";
    inputs() {
        std::filesystem::create_directory(games);
        rom_image{}.writeto(games + "/game.smc");
        write_file(dir / "list.dat", "game ( name G rom ( name g.sfc size 1 crc 00000000 ) )\n");
        ::chmod((dir / "list.dat").c_str(), 0444);
        // The link has a path of its own but leads to the list's file, so comparing path strings
        // alone would not recognise it as an input.
        std::filesystem::create_symlink(dir / "list.dat", dir / "link.dat");
        write_file(dir / "old.csv", "an earlier report");
    }
    // The bytes of the three files a refused run could harm, keyed so that a failure names the one
    // that changed. A write through link.dat shows under "list", since both paths reach one file.
    std::map<std::string, std::string> contents() const {
        return {{"list", read_file(dir / "list.dat")},
                {"image", read_file(games + "/game.smc")},
                {"report", read_file(dir / "old.csv")}};
    }
};

TEST(outputs, AnOutputThatIsAnInputOrExistsIsRefusedBeforeAnyImageIsRead) {
    inputs in;
    const std::string list = in.dir / "list.dat", image = in.games + "/game.smc";
    const std::string is_input = ": is one of the files this run reads; name another file\n";
    // told leaves out the program's name, which the loop puts in front. The whole of standard
    // error is compared, so a second message fails a case too.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string told;
    } refused[] = {
        {"the fixdat over its own list", {"verify", "--dat", list, "--fixdat", list, in.games}, list + is_input},
        {"even with --force", {"verify", "-f", "--dat", list, "--fixdat", list, in.games}, list + is_input},
        {"the report over an image read", {"verify", "-f", "--report", image, in.games}, image + is_input},
        {"the report over a link to the list",
         {"verify", "-f", "--dat", list, "--report", in.dir / "link.dat", in.games},
         in.dir / "link.dat" + is_input},
        {"the report over the folder read", {"verify", "-f", "--report", in.games, in.games}, in.games + is_input},
        {"an existing report without --force",
         {"verify", "--report", in.dir / "old.csv", in.games},
         in.dir / "old.csv: already exists; --force replaces it\n"},
        {"the fixdat and the report in one file",
         {"verify", "--dat", list, "--fixdat", in.dir / "new", "--report", in.dir / "new", in.games},
         in.dir / "new: --fixdat and --report name the same file\n"},
        {"the ROM list over an image listed", {"list", "-f", "-o", image, in.games}, image + is_input},
    };
    // One snapshot serves all the cases: they share this folder, and none of them may change it.
    const auto before = in.contents();
    for (const auto& [what, arguments, told] : refused) {
        const run r = yakrotool(arguments);
        EXPECT_EQ(r.code, 2) << what;
        EXPECT_EQ(r.err, "yakrotool: " + told) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(in.contents(), before) << what;
        // Only the case that gives --fixdat and --report one name could create this file. It stays
        // absent when the names are compared before an output is opened.
        EXPECT_FALSE(std::filesystem::exists(in.dir / "new")) << what;
    }
    // --force replaces a file that is no input.
    const run forced = yakrotool({"verify", "-f", "--dat", list, "--report", in.dir / "old.csv", in.games});
    // The list asks for a ROM of one byte, which the image is not, so a run that went through ends
    // in 1; 2 would mean it was refused again.
    EXPECT_EQ(forced.code, 1) << forced.err;
    EXPECT_TRUE(read_file(in.dir / "old.csv").starts_with("list,game,rom,")) << read_file(in.dir / "old.csv");
}

// Cells that a spreadsheet would run as formulas begin with a ' and are text.
TEST(outputs, ReportCellsThatASpreadsheetWouldRunAreText) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "game.smc");
    // Between them the first three games begin a name with =, +, -, @, tab and carriage return.
    // The fourth has = and - further in, where they must not be marked.
    write_file(dir / "list.dat",
               "game ( name \"=HYPERLINK(\\\"http://x\\\",\\\"y\\\")\" rom ( name \"+1.sfc\" size 1 crc 00000001 ) )\n"
               "game ( name \"-2\" rom ( name \"@SUM(A1)\" size 1 crc 00000002 ) )\n"
               "game ( name \"\ttab\" rom ( name \"\rcr\" size 1 crc 00000003 ) )\n"
               "game ( name \"plain = fine\" rom ( name \"a-b.sfc\" size 1 crc 00000004 ) )\n");
    const run r = yakrotool({"verify", "--dat", dir / "list.dat", "--report", dir / "report.csv", dir / "game.smc"});
    EXPECT_EQ(r.code, 1) << r.err;
    std::istringstream csv(read_file(dir / "report.csv"));
    std::vector<std::string> rows;
    // Rows end in CR LF and are split at the line feed alone, so the carriage return stays at the
    // end of each row, and the one inside the third game's ROM name does not break its row.
    for (std::string row; std::getline(csv, row, '\n');) rows.push_back(row);
    ASSERT_GE(rows.size(), 5u);
    // Row 0 is the heading. The ' goes in front of the name before the cell is quoted, so it
    // stands inside the quotes; the name's commas and quotes call for quoting, and its inner
    // quotes are doubled. +1.sfc needs only the '.
    EXPECT_EQ(rows[1], "list.dat,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",'+1.sfc,1,00000001,,missing,\r");
    EXPECT_EQ(rows[2], "list.dat,'-2,'@SUM(A1),1,00000002,,missing,\r");
    // A tab gets the ' but no quotes, while a carriage return needs both, since unquoted it could
    // be taken for the end of a row.
    EXPECT_EQ(rows[3], "list.dat,'\ttab,\"'\rcr\",1,00000003,,missing,\r");
    EXPECT_EQ(rows[4], "list.dat,plain = fine,a-b.sfc,1,00000004,,missing,\r");
}

// Tab, line feed and carriage return in names come back from the fixdat as they were; a name XML
// cannot hold is told, and its game left out rather than changed.
TEST(outputs, FixdatNamesReadBackExactlyOrAreToldAndLeftOut) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "game.smc");
    // An XML reader turns a raw tab or line feed in an attribute into a space, and a raw carriage
    // return into a line feed first, so these names come back only if they are written as
    // character references.
    const std::vector<std::string> kept{"Tab\there", "Line\nfeed", "Carriage\rreturn & <more>"};
    std::string list;
    for (const std::string& name : kept)
        list += "game ( name \"" + name + "\" rom ( name \"" + name + ".sfc\" size 1 crc 00000001 ) )\n";
    // One reason to leave a game out in each: a control byte in its name, a byte that is no UTF-8,
    // and a good name whose ROM has a control byte.
    list += "game ( name \"Bell\x07\" rom ( name b.sfc size 1 crc 00000002 ) )\n";
    list += "game ( name \"Latin-1 caf\xE9\" rom ( name c.sfc size 1 crc 00000003 ) )\n";
    list += "game ( name \"Good game\" rom ( name \"bad\x01.sfc\" size 1 crc 00000004 ) )\n";
    write_file(dir / "list.dat", list);
    const run r = yakrotool({"verify", "--dat", dir / "list.dat", "--fixdat", dir / "fix.xml", dir / "game.smc"});
    EXPECT_EQ(r.code, 2);
    const std::string cannot =
        "' is left out: XML 1.0 cannot hold a name of it (a control byte, or bytes that are no UTF-8)\n";
    // / binds tighter than +, so the text after fix.xml is joined to the path first. The messages
    // keep the list's order, and the last names the game although its ROM's name is at fault.
    EXPECT_TRUE(r.err.starts_with("yakrotool: " + dir / "fix.xml: the game 'Bell\\x07" + cannot +
                                  "yakrotool: " + dir / "fix.xml: the game 'Latin-1 caf\\xe9" + cannot +
                                  "yakrotool: " + dir / "fix.xml: the game 'Good game" + cannot))
        << r.err;
    // Read back by the program's own list reader. Comparing whole vectors checks the order as
    // well, and that nothing of the three left-out games was written.
    dat::dat_list fixdat;
    ASSERT_TRUE(fixdat.add_file(dir / "fix.xml").ok());
    std::vector<std::string> games, roms;
    for (std::size_t g = 0; g < fixdat.game_count(); ++g) games.emplace_back(fixdat.game(g));
    for (const dat::dat_rom& rom : fixdat.roms()) roms.emplace_back(fixdat.name_of(rom));
    EXPECT_EQ(games, kept);
    EXPECT_EQ(roms, (std::vector<std::string>{kept[0] + ".sfc", kept[1] + ".sfc", kept[2] + ".sfc"}));
}

}  // namespace
