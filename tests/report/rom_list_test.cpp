/*
 * Checks the list of games as exact text, from the columns of one line to the finished file. The
 * tests make images in a temporary folder, let rom_list lay them out and compare the result with a
 * heading, rows and a footer. An observer hears of unreadable files and of progress and can carry
 * a stop token, while a sink takes the text in pieces. write_list_file passes such a sink to the
 * maker of the list and replaces the old file only if the list comes to its end.
 */
#include "report/rom_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <stop_token>

#include "product.h"
#include "report/line_writer.h"
#include "support/fixtures.h"

namespace {

using fixtures::rom_image;

// Must stand before `heading`, which is built from it: objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string rule = std::string(80, '-') + "\r\n";
const std::string heading =
    "SNES ROMs\r\n\r\nFile Name          Game Title            Size      Type of ROM\r\n" + rule;

// The count brings its own blanks: " 0 " gives "NO. of ROMs =  0 " with two blanks before the
// number.
std::string footer(const std::string& count) {
    return rule + "NO. of ROMs = " + count + "\r\n" + rule + "List created by YAKRO Loader. " + product::maker_web +
           "\r\nNOTE: Please do NOT upload this list to c.e.game-consoles or c.e.misc.\r\n" + rule;
}

// Columns count from 1. After "abc", tab(6) adds two blanks and x lands in column 6; tab(7) adds
// none, since the line is already there. Column 3 has then been passed, so tab(3) ends the line
// and puts z behind two blanks. write_number sets a blank on both sides of its number.
TEST(line_writer, TabsToAColumnOrOntoTheNextLine) {
    std::string out;
    report::line_writer w(out);
    w.write("abc");
    w.tab(6);
    w.write("x");
    w.tab(7);
    w.write("y");
    w.tab(3);
    w.write("z");
    w.write_number(12);
    w.end_line();
    EXPECT_EQ(out, "abc  xy\r\n  z 12 \r\n");
}

// Four lines of heading, the blank one included, and six of footer, with no row between them.
TEST(rom_list, AnEmptyListHasTenLines) {
    fixtures::temp_dir dir;
    EXPECT_EQ(report::rom_list(dir.path(), {}), heading + footer(" 0 "));
}

// The title starts in column 20. A name of 18 columns is followed by one blank and one of 19 by
// none. One of 20 fills its line, and the title goes to the next line behind 19 blanks. Longer
// names are cut to 20 columns, so the name of 25 loses its last five.
TEST(rom_list, LaysOutNamesOfEveryLength) {
    fixtures::temp_dir dir;
    const std::vector<std::string> names = {
        "eighteen_chars.smc",
        "nineteen_chars1.smc",
        "twenty_chars_nam.smc",
        "name_of_25_characters.smc",
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.smc",
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.smc"};
    for (const auto& name : names) rom_image{}.writeto(dir / name);
    const std::string tail = "SUPER TEST GAME       8 Mbits   ROM and Save RAM\r\n";
    // Each of these characters is two bytes but one column. Fourteen of them with ".smc" make 18
    // columns in 32 bytes, which leaves one blank; seventeen make 21, so the final "c" is cut off.
    // Counting bytes would break both rows.
    const std::string e14 =
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
        "\xa9";
    const std::string e17 = e14 + "\xc3\xa9\xc3\xa9\xc3\xa9";
    EXPECT_EQ(report::rom_list(dir.path(), names),
              heading + "eighteen_chars.smc " + tail + "nineteen_chars1.smc" + tail + "twenty_chars_nam.smc\r\n" +
                  std::string(19, ' ') + tail + "name_of_25_character\r\n" + std::string(19, ' ') + tail + e14 +
                  ".smc " + tail + e17 + ".sm\r\n" + std::string(19, ' ') + tail + footer(" 6 "));
}

// A byte that is part of no UTF-8 character takes a column of its own, as a character does.
TEST(rom_list, CountsAStrayByteInANameAsOneColumn) {
    fixtures::temp_dir dir;
    // The first name has 16 columns, its stray byte included, and gets three blanks. The second
    // has 16 stray bytes and one character of two bytes, 17 columns in all, so three more letters
    // fit before the cut at 20.
    const std::vector<std::string> names = {
        "Mario\xB0 World.smc", "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC3\xA9_too_long.smc"};
    for (const auto& name : names) rom_image{}.writeto(dir / name);
    const std::string tail = "SUPER TEST GAME       8 Mbits   ROM and Save RAM\r\n";
    EXPECT_EQ(report::rom_list(dir.path(), names),
              heading + "Mario\xB0 World.smc   " + tail +
                  "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC3\xA9_to\r\n" +
                  std::string(19, ' ') + tail + footer(" 2 "));
}

TEST(rom_list, ListsAnImplausibleTitleOnlyWithAValidPair) {
    fixtures::temp_dir dir;
    // Ten bytes, two of them unprintable, and eleven zeros make a title of 21 bytes. In the row,
    // the unprintable bytes and the zeros show as blanks.
    const std::string implausible = std::string("BAD\x01TITLE\xff", 10) + std::string(11, '\0');
    rom_image{.title = implausible}.writeto(dir / "withpair.smc");
    rom_image{.title = implausible, .valid_pair = false}.writeto(dir / "nopair.smc");
    // A readable title is enough for a row even without the valid pair, but this row shows neither
    // a size nor a type.
    rom_image{.title = "PLAIN", .romtype = 0x14, .romsize = 6, .valid_pair = false}.writeto(dir / "plain.smc");
    // The size is a power of two in KiB: 13 means 8192 KiB, which is 64 Mbits, and 7 means 128
    // KiB, which is 1 Mbit.
    rom_image{.romsize = 13}.writeto(dir / "big.smc");
    rom_image{.romsize = 7}.writeto(dir / "small.smc");
    const std::string list =
        report::rom_list(dir.path(), {"withpair.smc", "nopair.smc", "plain.smc", "big.smc", "small.smc"});
    // Five files give four rows: nopair.smc has the same title as withpair.smc but lacks the pair
    // that would vouch for it.
    EXPECT_EQ(list, heading +
                        "withpair.smc       BAD TITLE             8 Mbits   ROM and Save RAM\r\n"
                        "plain.smc          PLAIN                 UNSURE    NOT KNOWN\r\n"
                        "big.smc            SUPER TEST GAME       64 Mbits  ROM and Save RAM\r\n"
                        "small.smc          SUPER TEST GAME       1 Mbits   ROM and Save RAM\r\n" +
                        footer(" 4 "));
}

TEST(rom_list, LeavesOutAndReportsWhatCannotBeRead) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "dir.smc");
    rom_image{}.writeto(dir / "good.smc");
    std::vector<std::string> reported;
    std::size_t last_done = 0;
    report::rom_list_observer observer;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        reported.push_back(path + ": " + status.reason());
    };
    observer.progress = [&](std::size_t done, std::size_t total) {
        // The total counts the files asked for, readable or not, so progress reaches 3 though the
        // list holds one game.
        EXPECT_EQ(total, 3u);
        last_done = done;
    };
    const std::string list = report::rom_list(dir.path(), {"dir.smc", "gone.smc", "good.smc"}, observer);
    EXPECT_EQ(list,
              heading + "good.smc           SUPER TEST GAME       8 Mbits   ROM and Save RAM\r\n" + footer(" 1 "));
    // The text after the colon is inside the string joined to the folder, so each value is the
    // full path followed by the system's reason.
    EXPECT_EQ(reported,
              (std::vector<std::string>{dir / "dir.smc: Is a directory", dir / "gone.smc: No such file or directory"}));
    EXPECT_EQ(last_done, 3u);
}

TEST(rom_list, ReportsUnreadableFilesAmongManyInTheListsOrder) {
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    std::vector<std::string> entries, readable, unreadable;
    for (int n = 0; n < 2000; ++n) {
        const std::string name = "game" + std::to_string(10000 + n) + ".smc";
        rom_image{.title = "GAME " + std::to_string(n)}.writeto(dir / name);
        entries.push_back(name);
        // One file in seven is closed, starting with the fourth (n = 3, 10, 17 and so on), so
        // unreadable files are spread through the whole list.
        if (n % 7 == 3) {
            ::chmod((dir / name).c_str(), 0);
            unreadable.push_back(dir / name);
        } else {
            readable.push_back(name);
        }
    }
    const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
        std::vector<std::string> reported;
        std::size_t last_done = 0;
        bool in_step = true;
        report::rom_list_observer observer;
        observer.unreadable = [&](const std::string& path, const platform::Status&) { reported.push_back(path); };
        // Progress must rise by exactly one at each call. Once a step is wrong, in_step stays
        // false, and a later good step cannot hide it.
        observer.progress = [&](std::size_t done, std::size_t) { in_step = in_step && done == ++last_done; };
        const std::string list = report::rom_list(dir.path(), entries, observer);
        if (reported != unreadable) return "the unreadable files were reported out of order";
        if (!in_step || last_done != entries.size()) return "the progress skipped or repeated";
        // An unreadable file must leave no trace in the text: the list equals one made from the
        // readable names alone.
        if (list != report::rom_list(dir.path(), readable)) return "the list differs from that of the readable files";
        return {};
    }));
    EXPECT_EQ(problem, "");
}

// Many names of one image: the list is longer than one piece.
TEST(rom_list, GoesOutInWholeLinesWhileItsFilesAreRead) {
    fixtures::temp_dir dir;
    rom_image{.title = "ONE IMAGE MANY NAMES"}.writeto(dir / "image.smc");
    std::vector<std::string> entries;
    for (int n = 0; n < 1500; ++n) {
        entries.push_back("game" + std::to_string(10000 + n) + ".smc");
        // Hard links give 1500 names to one image, so the list gets long without 1500 images being
        // written.
        ASSERT_EQ(::link((dir / "image.smc").c_str(), (dir / entries.back()).c_str()), 0);
    }
    std::vector<std::string> pieces;
    std::size_t done = 0, done_at_first_piece = 0;
    report::rom_list_observer observer;
    observer.progress = [&done](std::size_t finished, std::size_t) { done = finished; };
    EXPECT_TRUE(report::rom_list(dir.path(), entries, observer, [&](std::string_view piece) {
                    // Notes how many files were finished when the first piece came out. Fewer than
                    // the total proves that the text does not wait for the last file.
                    if (pieces.empty()) done_at_first_piece = done;
                    // Copied into a string, because the view need not outlast the call.
                    pieces.emplace_back(piece);
                }).whole());
    ASSERT_GT(pieces.size(), 1U);
    EXPECT_LT(done_at_first_piece, entries.size());
    std::string whole;
    for (const std::string& piece : pieces) {
        EXPECT_TRUE(piece.ends_with("\r\n"));
        whole += piece;
    }
    // Joined together, the pieces must equal the list that the call without a sink returns as one
    // string.
    EXPECT_EQ(whole, report::rom_list(dir.path(), entries));
    ASSERT_TRUE(report::write_list_file(dir / "list.txt", [&](const report::list_sink& sink) {
        return report::rom_list(dir.path(), entries, {}, sink);
    }));
    EXPECT_EQ(fixtures::read_file(dir / "list.txt"), whole);
}

TEST(list_file, ChecksTheNameAndReplacesAnExistingFileWhole) {
    fixtures::temp_dir dir;
    EXPECT_FALSE(report::check_list_name(""));
    EXPECT_FALSE(report::check_list_name(dir / "*.txt"));
    EXPECT_TRUE(report::check_list_name(dir / "list.txt"));
    const std::string file = dir / "list.txt";
    EXPECT_FALSE(report::list_file_exists(file));
    // The old text is far longer than the new, so writing over it in place without cutting it off
    // would leave a tail that the comparison finds.
    fixtures::write_file(file, std::string(10000, 'o'));
    EXPECT_TRUE(report::list_file_exists(file));
    ASSERT_TRUE(report::write_list_file(file, fixtures::handing<report::list_end>("new\r\n")));
    EXPECT_EQ(fixtures::read_file(file), "new\r\n");
    // Records whether the maker was called. For a missing folder and for a directory as the name,
    // the write must fail before that, so no games are read for nothing.
    bool made = false;
    const auto making = [&made](const report::list_sink&) {
        made = true;
        return report::list_end{};
    };
    EXPECT_FALSE(report::write_list_file(dir / "missing/list.txt", making));
    EXPECT_FALSE(report::write_list_file(dir.path(), making));
    EXPECT_FALSE(made) << "a name that cannot be written is told before the list is made";
    EXPECT_FALSE(report::list_file_exists(dir.path())) << "a directory asks no overwrite question";
}

// A list cut off halfway, here by an exception from its maker, leaves the old file whole and no
// temporary file beside it.
TEST(list_file, AListCutOffHalfwayLeavesTheOldFile) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "list.txt", "old\r\n");
    // The exception has to pass through write_list_file to the caller, after the first piece has
    // already been handed to the sink.
    EXPECT_THROW(report::write_list_file(dir / "list.txt",
                                         [](const report::list_sink& sink) -> report::list_end {
                                             sink("first half\r\n");
                                             throw std::runtime_error("cut off");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(fixtures::read_file(dir / "list.txt"), "old\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"list.txt"});
}

// A stop asked for while the files are read ends the list at once: the file in hand is the last,
// and the old list stays whole with no temporary file beside it.
TEST(list_file, AStopAskedForEndsTheListAndLeavesTheOldFile) {
    fixtures::temp_dir dir;
    // The games get a folder of their own, so that the list's folder holds just two entries and a
    // leftover file would stand out.
    std::filesystem::create_directory(dir / "games");
    std::vector<std::string> entries;
    for (int i = 0; i < 2000; ++i) {
        entries.push_back("game" + std::to_string(10000 + i) + ".smc");
        fixtures::write_file(dir / ("games/" + entries.back()), "tiny");
    }
    fixtures::write_file(dir / "list.txt", "old\r\n");
    std::stop_source stop;
    std::size_t last_done = 0;
    report::rom_list_observer observer;
    observer.stop = stop.get_token();
    observer.progress = [&](std::size_t done, std::size_t) {
        last_done = done;
        // The stop is asked for from within the progress call of file 100. last_done must still be
        // 100 at the end, since one more finished file would have raised it.
        if (done == 100) stop.request_stop();
    };
    report::list_end end;
    EXPECT_TRUE(report::write_list_file(dir / "list.txt", [&](const report::list_sink& sink) {
        // The end is also kept in a local, because write_list_file returns a status that does not
        // tell a stopped list from a finished one: both count as success.
        return end = report::rom_list(dir / "games", entries, observer, sink);
    }));
    EXPECT_TRUE(end.stopped && end.failure.ok());
    EXPECT_EQ(last_done, 100u);
    EXPECT_EQ(fixtures::read_file(dir / "list.txt"), "old\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no specified order, so they are sorted before the
    // comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"games", "list.txt"}));
}

}  // namespace
