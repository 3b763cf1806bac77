// What the user meets when ROM files or the list file are not as they should be: each entry says
// what the user sees, and checks that nothing is lost and the loader goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/caseless_index.h"
#include "report/rom_list.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"
#include "support/fixtures.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;

// The loop below reads more out of `seen` than its text: a value that starts with "Error" also
// means that the box must name the path and that the list must report one unreadable file. Another
// value means that the file was read and nothing is reported.
struct rom_fault {
    const char* name;
    std::string filename;
    std::function<void(const std::string& path)> make;
    std::string seen;  // the start of what the details panel's click shows: an error box or the title
    // Whether the file gets a row of its own in the list. A file can be read and still be left
    // out, as the one of zero length is: it shows a title in the panel but does not count.
    bool listed;
};

// Makes a file of the given size in which just the 32 header bytes are written, so that 4 GiB need
// not go through the disk. The header is taken from the same offset in the image as it gets in the
// file. A failed ASSERT leaves this helper alone, not the test that called it.
void sparse(const std::string& path, off_t size, const rom_image& header) {
    write_file(path, "");
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const std::string bytes = header.bytes();
    // The mode "r+b" writes in place; "wb" would cut the file back to nothing and lose the length
    // that truncate has just set.
    FILE* file = std::fopen(path.c_str(), "r+b");
    std::fseek(file, static_cast<long>(header.header_offset), SEEK_SET);
    std::fwrite(bytes.data() + header.header_offset, 1, 32, file);
    std::fclose(file);
}

TEST(faults, RomFilesAreReportedOrReadAndTheLoaderGoesOn) {
    const rom_fault faults[] = {
        {"mode 000", "locked.smc",
         [](const std::string& p) {
             // The image has to be written before its mode is taken away. The mode stops a reader
             // that is not root, which is why the checks go through as_unprivileged.
             rom_image{}.writeto(p);
             ::chmod(p.c_str(), 0);
         },
         "Error #  13 ", false},
        {"removed after the list was filled", "gone.smc", [](const std::string&) {}, "Error #  2 ", false},
        {"a FIFO", "pipe.smc", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "Error #  22 ", false},
        {"a directory", "dir.smc", [](const std::string& p) { std::filesystem::create_directory(p); }, "Error #  21 ",
         false},
        {"zero length", "empty.smc", [](const std::string& p) { write_file(p, ""); }, "title:", false},
        {"ends inside probe 3", "p3.smc", [](const std::string& p) { write_file(p, std::string(0x7FDD, ' ')); },
         "title:", false},
        {"ends inside probe 1", "p1.smc", [](const std::string& p) { write_file(p, std::string(0x81DD, 'A')); },
         "title:AAAA", true},
        {"ends inside probe 2", "p2.smc", [](const std::string& p) { write_file(p, std::string(0x101DE, '\x01')); },
         "title:\x01", false},
        {"ends inside probe 4", "p4.smc", [](const std::string& p) { write_file(p, std::string(0xFFDF, '\xff')); },
         "title:\xff", false},
        {"a 4 GiB sparse image", "huge.smc",
         [](const std::string& p) {
             // The cast comes before the shift because 4 << 30 does not fit a 32-bit int. The size
             // is 4294967296, one more than 32 unsigned bits can hold, while the header lies near
             // the start, from 0x101C0 to 0x101DF.
             sparse(p, off_t(4) << 30, rom_image{.size = 0x10200, .header_offset = 0x101C0, .title = "HUGE"});
         },
         "title:HUGE", true},
        {"blanks in the name", "My Game (E) [!].smc", [](const std::string& p) { rom_image{}.writeto(p); },
         "title:SUPER", true},
        {"double quotes in the name", "say \"hi\".smc", [](const std::string& p) { rom_image{}.writeto(p); },
         "title:SUPER", true},
        {"a newline in the name", "two\nlines.smc", [](const std::string& p) { rom_image{}.writeto(p); }, "title:SUPER",
         true},
        {"bytes that are not UTF-8", "caf\xe9\xff.smc", [](const std::string& p) { rom_image{}.writeto(p); },
         "title:SUPER", true},
        {"a name of one character", "x", [](const std::string& p) { rom_image{}.writeto(p); }, "title:SUPER", true},
    };
    // Mode 0755 lets other users search the directory. If it were closed to them, a row could fail
    // on the directory instead of on its own fault.
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    // A sound image that stands second in the list of each row: its line shows that the list went
    // on past the faulty file.
    rom_image{}.writeto(dir / "after.smc");
    for (const auto& fault : faults) {
        const std::string path = dir / fault.filename;
        fault.make(path);
        // Gives the title if the details could be read and the text of the error box if not, under
        // the prefix that the rows are written with. The index is new at each call, so nothing
        // found for one row reaches the next.
        const auto seen = [&] {
            platform::caseless_index names;
            const loadermod::game_details details = loadermod::read_game_details(dir.path(), fault.filename, names);
            return details.status ? "title:" + details.labtitle : loadermod::read_error_message(path, details.status);
        };
        // The verdict comes back as a string, empty when all is well, and the first mismatch ends
        // the checks. The expectation on it stands outside, where the row's name can be told. The
        // declared return type is what lets `return {}` mean an empty string.
        const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
            const std::string shown = seen();
            if (!shown.starts_with(fault.seen)) return "the click shows " + shown;
            const bool unreadable = fault.seen.starts_with("Error");
            if (unreadable && shown.find(path) == std::string::npos) return "the box does not name the file: " + shown;
            std::size_t reported = 0;
            report::rom_list_observer observer;
            observer.unreadable = [&](const std::string&, const platform::Status&) { ++reported; };
            const std::string list = report::rom_list(dir.path(), {fault.filename, "after.smc"}, observer);
            if (reported != (unreadable ? 1u : 0u)) return "the list reported " + std::to_string(reported) + " files";
            // The line break before the name makes sure that it begins a line and was not run on
            // to the faulty file's row.
            if (list.find("\r\nafter.smc") == std::string::npos) return "the list did not go on:\n" + list;
            // The number stands between blanks: a listed fault gives "NO. of ROMs =  2 ", counting
            // after.smc, and one left out gives "NO. of ROMs =  1 ".
            const std::string count = "NO. of ROMs =  " + std::to_string(fault.listed ? 2 : 1) + " ";
            if (list.find(count) == std::string::npos) return "the list does not hold " + count + ":\n" + list;
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        // This also removes an empty directory, and for the file that was never made it returns
        // false without throwing.
        std::filesystem::remove(path);
    }
}

TEST(faults, ANameWithANewlineCannotBreakTheListsLines) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "two\nlines.smc");
    const std::string list = report::rom_list(dir.path(), {"two\nlines.smc"});
    // The newline shows as one question mark, so the name keeps its 13 columns and six blanks
    // bring the title to column 20.
    EXPECT_NE(list.find("\r\ntwo?lines.smc      SUPER TEST GAME"), std::string::npos) << list;
}

TEST(faults, ListFilesThatCannotBeWrittenAreToldAndNothingIsLost) {
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    std::filesystem::create_directory(dir / "adir");
    // Names that must fail for different reasons: two for the directory they lie in, three for the
    // name itself.
    const struct {
        const char* name;
        std::string file;
    } faults[] = {
        {"a missing directory", dir / "missing/list.txt"}, {"no permission", dir / "locked/list.txt"},
        {"the name of a directory", dir / "adir"},         {"the empty name", ""},
        {"a name with wildcards", dir / "*.txt"},
    };
    for (const auto& fault : faults) {
        EXPECT_TRUE(fixtures::as_unprivileged([&] {
            const platform::Status written =
                report::write_list_file(fault.file, fixtures::handing<report::list_end>("list\r\n"));
            // A bare failure is not enough: there must also be a reason to show the user.
            return !written && !written.reason().empty();
        })) << fault.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
}

TEST(faults, AListWrittenIntoTheGamesDirectoryReplacesItselfWhole) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "a.smc");
    write_file(dir / "sneslist.txt", "an old list that the filter shows\r\n");
    // The list file is itself among the entries, so it is read as a game first and replaced
    // afterwards. The list is complete in memory before the write begins.
    const std::vector<std::string> entries = {"a.smc", "sneslist.txt"};
    const std::string list = report::rom_list(dir.path(), entries);
    EXPECT_NE(list.find("NO. of ROMs =  1 "), std::string::npos) << "the old list is no ROM";
    ASSERT_TRUE(report::write_list_file(dir / "sneslist.txt", fixtures::handing<report::list_end>(list)));
    EXPECT_EQ(read_file(dir / "sneslist.txt"), list);
}

}  // namespace
