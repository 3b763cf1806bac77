
/*
 * Runs the yakrotool command line and checks what its user would meet: exit status, the bytes of
 * standard output and standard error, and the files it writes. Tests that need files build small
 * ROM images, FIFOs or dangling links in a temporary directory, then hand the arguments to
 * yakrotool and compare the captured run. Where the program must start with altered descriptors or
 * a memory limit, run_program takes a function that sets these up and gives back the raw wait
 * status, so death by a signal can be told from an exit. Two tests walk the command table, which
 * ties the help texts and the manual page to the options the program really takes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/memory_limit.h"
#include "report/rom_list.h"
#include "support/fixtures.h"
#include "tool/command_table.h"
#include "tool/tool_run.h"

namespace {

using fixtures::rom_image;

using tool_run::process_end;
using tool_run::run;
using tool_run::run_program;
using tool_run::yakrotool;

// The standard base64 alphabet, decoded by hand for the round trip.
std::string from_base64(const std::string& text) {
    // The position of a character in this string is its 6-bit value, so the order must not change.
    // The text given must hold only these characters, with '=' as the end mark.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned group = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') break;
        // The group is never cleared: old bits move up and fall off the top, which is well defined
        // for an unsigned value, and the mask below picks out the byte wanted. For "TWFu", T (19)
        // and W (22) make 1238 with 12 bits held; 1238 >> 4 is 77, 'M', and the 4 bits left over
        // begin the next byte.
        group = group << 6 | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

// The unreadable file stands between two good ones, so the panel of b.smc shows that the run went
// on, while exit status 1 shows that the failure was not forgotten.
TEST(yakrotool, InfoPrintsTheDetailsPanelAndGoesOnPastUnreadableFiles) {
    fixtures::temp_dir dir;
    rom_image{.title = "QUOTE\"\\ CAF\xc9         "}.writeto(dir / "a.smc");
    // This image has its header at 0x7FC0 (32704). The default image of a.smc has it at 33216,
    // which is 512 bytes further on, and that difference is what the "NO HEADER" warning and the
    // noheader field tell apart.
    rom_image{.size = 0x8000, .header_offset = 0x7FC0}.writeto(dir / "b.smc");
    // A FIFO is a sharp case: a plain blocking open for reading would wait for a writer that never
    // comes, so a tool that did not turn it away would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.smc").c_str(), 0644), 0);

    const run text = yakrotool({"info", dir / "a.smc", dir / "pipe.smc", dir / "b.smc"});
    EXPECT_EQ(text.code, 1);
    // Text output doubles the backslash and spells the byte 0xC9 as \xc9, but leaves the quote
    // alone. The padding spaces of the 21-byte title are kept. The size is the one the header
    // claims, since b.smc is only 32 KiB long and still shows 8 MBits.
    EXPECT_EQ(text.out,
              "file: " + dir / "a.smc" +
                  "\ntitle: QUOTE\"\\\\ CAF\\xc9         \nromtype: ROM and Save RAM\nsize: 8 MBits\n"
                  "sramsize: 64 Kbits\nbackupram: No Saved File Exists\nwarning: \nregion: Japan\nversion: "
                  "1.0\nmaptype: LoROM\nchip: none\n\n"
                  "file: " +
                  dir / "b.smc" +
                  "\ntitle: SUPER TEST GAME      \nromtype: ROM and Save RAM\nsize: 8 MBits\nsramsize: 64 Kbits\n"
                  "backupram: No Saved File Exists\nwarning: ** WARNING ** NO HEADER\nregion: Japan\nversion: "
                  "1.0\nmaptype: LoROM\nchip: none\n\n");
    EXPECT_EQ(text.err, "yakrotool: " + dir / "pipe.smc" + ": Not a regular file\n");

    const run json = yakrotool({"info", "--json", dir / "a.smc", dir / "b.smc"});
    EXPECT_EQ(json.code, 0);
    // In JSON the title byte 0xC9 becomes the character U+00C9, written in UTF-8 as c3 89, and the
    // quote is escaped as well. The numbers are the raw header values in decimal: 60875 (0xEDCB)
    // and 4660 (0x1234) add up to 0xFFFF, as a checksum and its complement must.
    EXPECT_EQ(json.out,
              "{\"file\":\"" + dir / "a.smc" +
                  "\",\"entry\":null,\"title\":\"QUOTE\\\"\\\\ CAF\xc3\x89         \",\"romtype\":\"ROM and Save "
                  "RAM\",\"size\":\"8 "
                  "MBits\",\"sramsize\":\"64 Kbits\",\"backupram\":\"No Saved File Exists\",\"warning\":\"\","
                  "\"headeroffset\":33216,\"headerok\":true,\"noheader\":false,\"mapmode\":32,\"romtypecode\":2,"
                  "\"romsizecode\":10,\"sramsizecode\":3,\"checksumword\":60875,\"complementword\":4660,\"region\":"
                  "\"Japan\",\"version\":\"1.0\",\"maptype\":\"LoROM\",\"chip\":\"none\",\"patches\":[]}\n"
                  "{\"file\":\"" +
                  dir / "b.smc" +
                  "\",\"entry\":null,\"title\":\"SUPER TEST GAME      \",\"romtype\":\"ROM and Save RAM\",\"size\":\"8 "
                  "MBits\","
                  "\"sramsize\":\"64 Kbits\",\"backupram\":\"No Saved File Exists\",\"warning\":\"** WARNING "
                  "** NO HEADER\",\"headeroffset\":32704,\"headerok\":true,\"noheader\":true,\"mapmode\":32,"
                  "\"romtypecode\":2,\"romsizecode\":10,\"sramsizecode\":3,\"checksumword\":60875,"
                  "\"complementword\":4660,\"region\":\"Japan\",\"version\":\"1.0\",\"maptype\":\"LoROM\",\"chip\":"
                  "\"none\",\"patches\":[]}\n");
}

// A newline in a title or file name would let a game forge a "file:" or "title:" line for scripts
// that read the output line by line. Control bytes must therefore come out escaped on both
// streams, and a backslash doubled, so that a real backslash cannot be mistaken for the start of
// an escape.
TEST(yakrotool, TitlesAndNamesCannotAddOrSplitLines) {
    fixtures::temp_dir dir;
    // The bytes e9 80 begin a three-byte UTF-8 sequence that is never finished. Titles are taken
    // byte by byte, so JSON shows two characters, U+00E9 and U+0080, as c3 a9 c2 80.
    rom_image{.title = std::string("BELL\x07TAB\tNEW\nLINE\xe9\x80") + "  "}.writeto(dir / "two\nlines\\.smc");
    ASSERT_EQ(::mkfifo((dir / "odd\x01\xff.smc").c_str(), 0644), 0);
    const run text = yakrotool({"info", dir / "two\nlines\\.smc", dir / "odd\x01\xff.smc"});
    EXPECT_EQ(text.code, 1);
    EXPECT_TRUE(text.out.starts_with("file: " + dir / "two\\x0alines\\\\.smc\n"
                                                      "title: BELL\\x07TAB\\x09NEW\\x0aLINE\\xe9\\x80  \n"))
        << text.out;
    EXPECT_EQ(text.err, "yakrotool: " + dir / "odd\\x01\\xff.smc: Not a regular file\n");
    const run json = yakrotool({"info", "--json", dir / "two\nlines\\.smc"});
    EXPECT_TRUE(json.out.starts_with("{\"file\":\"" +
                                     dir / "two\\nlines\\\\.smc\",\"entry\":null,\"title\":\"BELL\\u0007TAB\\u0009NEW"
                                           "\\nLINE\xc3\xa9\xc2\x80  \","))
        << json.out;
}

// JSON strings hold Unicode text, so a path with stray bytes cannot be one without loss. The file
// field then becomes an object whose "bytes" member is the whole path in base64, and a reader can
// get back the exact name.
TEST(yakrotool, ANameThatIsNotUtf8ComesBackInJsonAsItsBytes) {
    fixtures::temp_dir dir;
    const std::string name = "caf\xe9\xff.smc";
    rom_image{}.writeto(dir / name);
    const run json = yakrotool({"info", "-j", dir / name});
    ASSERT_EQ(json.code, 0);
    const std::string prefix = "{\"file\":{\"bytes\":\"";
    ASSERT_TRUE(json.out.starts_with(prefix)) << json.out;
    // Base64 has no quote character, so the next quote after the prefix ends the value.
    const std::string encoded = json.out.substr(prefix.size(), json.out.find('"', prefix.size()) - prefix.size());
    const std::string decoded = from_base64(encoded);
    EXPECT_EQ(decoded, dir / name);
    // Opening the way back matters as much as the comparison: the decoded bytes must name the file
    // on disk.
    EXPECT_TRUE(std::filesystem::is_regular_file(decoded));
}

TEST(yakrotool, InfoOfADirectoryListsItsGamesListInOrder) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    // The names cover the choice of files: an extension in capitals, one that is no game, a name
    // with no extension and a hidden file. The order expected is a.smc, b.SFC, C, which ignores
    // case; plain byte order would put C first. The hidden file and the directory sub.smc stay out
    // even with --all.
    for (const char* name : {"b.SFC", "a.smc", "notes.txt", "C", ".hidden.smc"})
        rom_image{}.writeto(dir / ("games/" + std::string(name)));
    std::filesystem::create_directory(dir / "games/sub.smc");
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> files;
    } cases[] = {
        {{}, {"a.smc", "b.SFC", "C"}},
        {{"--all"}, {"a.smc", "b.SFC", "C", "notes.txt"}},
        {{"-a"}, {"a.smc", "b.SFC", "C", "notes.txt"}},
    };
    // The names are compared as a sequence, not as a set, so a wrong order fails as surely as a
    // missing file.
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"info"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(dir / "games");
        const run r = yakrotool(arguments);
        EXPECT_EQ(r.code, 0);
        std::vector<std::string> files;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("file: ")) files.push_back(line.substr(6));
        std::vector<std::string> expected;
        for (const std::string& name : c.files) expected.push_back(dir / "games/" + name);
        EXPECT_EQ(files, expected) << ::testing::PrintToString(c.options);
    }
}

TEST(yakrotool, ListWritesTheSameBytesAsTheDialogAndKeepsAnExistingFile) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    rom_image{}.writeto(dir / "games/a.smc");
    rom_image{}.writeto(dir / "games/b.bin");
    // The expected bytes come from report::rom_list itself, with the file names given by hand, so
    // the test covers the tool's choice of files and its writing, not the layout of the list.
    const std::string snes = report::rom_list(dir / "games", {"a.smc"});
    const std::string all = report::rom_list(dir / "games", {"a.smc", "b.bin"});

    const run to_stdout = yakrotool({"list", "--output", "-", dir / "games"});
    EXPECT_EQ(to_stdout.code, 0);
    EXPECT_EQ(to_stdout.out, snes);

    // Without --output the list goes to sneslist.txt in the working directory, so the test has to
    // move there. That directory belongs to the whole process and is put back before anything
    // else; an EXPECT, unlike an ASSERT, does not return early and skip that step. The relative
    // "games" must give the same bytes as the full path.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(yakrotool({"list", "games"}).code, 0);
    std::filesystem::current_path(previous);
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), snes);

    // With --all the new list would also hold b.bin, so an overwrite could not go unseen: the file
    // must still equal the shorter list.
    const run kept = yakrotool({"list", "--all", "--output", dir / "sneslist.txt", dir / "games"});
    EXPECT_EQ(kept.code, 2);
    EXPECT_EQ(kept.err, "yakrotool: " + dir / "sneslist.txt" + ": already exists; --force replaces it\n");
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), snes);

    EXPECT_EQ(yakrotool({"list", "--all", "--force", "--output", dir / "sneslist.txt", dir / "games"}).code, 0);
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), all);
}

TEST(yakrotool, TakesOptionsAsPeopleTypeThem) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    rom_image{}.writeto(dir / "games/a.smc");
    rom_image{}.writeto(dir / "games/b.bin");
    rom_image{}.writeto(dir / "-dash.smc");
    const std::string games = dir / "games", out = dir / "out.txt";
    const std::string snes = report::rom_list(games, {"a.smc"});
    const std::string all = report::rom_list(games, {"a.smc", "b.bin"});
    const struct {
        std::vector<std::string> arguments;
        std::string list;  // what out.txt then holds
    } lists[] = {
        {{"list", "--output=" + out, games}, snes},
        {{"list", "--output", out, games}, snes},
        {{"list", "-o", out, games}, snes},
        {{"list", "-o" + out, games}, snes},
        {{"list", games, "-o", out}, snes},
        {{"list", "-a", "-o", out, games}, all},
        {{"list", "--all", "--out=" + out, games}, all},
        {{"list", "-af", "-o", out, "--", games}, all},
    };
    // The list file has to go before each case, since an existing one is refused with exit status
    // 2 unless --force is given.
    for (const auto& c : lists) {
        std::filesystem::remove(out);
        const run r = yakrotool(c.arguments);
        EXPECT_EQ(r.code, 0) << ::testing::PrintToString(c.arguments) << r.err;
        EXPECT_EQ(fixtures::read_file(out), c.list) << ::testing::PrintToString(c.arguments);
    }
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"info", "-j", dir / "-dash.smc"},
                                               {"info", dir / "-dash.smc", "--json"},
                                               {"info", "--", "--json", dir / "-dash.smc"}}) {
        const run r = yakrotool(arguments);
        // After "--" the word --json is a file name. No such file is there, hence exit status 1,
        // and the real image is still shown as text and not as JSON.
        const bool dash_as_file = arguments[1] == "--";
        EXPECT_EQ(r.code, dash_as_file ? 1 : 0) << ::testing::PrintToString(arguments);
        EXPECT_TRUE(r.out.starts_with(dash_as_file ? "file: " : "{\"file\":")) << ::testing::PrintToString(arguments);
    }
    EXPECT_EQ(yakrotool({"--version"}).out, "yakrotool (YAKRO Loader) v0.6\n");
}

// Every command of the table has a help that names each of its options and a line in the main
// help; an option the table does not give is refused.
TEST(yakrotool, EveryCommandHelpsWithEachOfItsOptions) {
    const std::string main_help = yakrotool({"--help"}).out;
    EXPECT_TRUE(main_help.starts_with("Usage: yakrotool COMMAND")) << main_help;
    // Going through the table instead of a fixed list means that a command or option added there
    // fails here until its help is written.
    for (const tool::command& c : tool::command_table()) {
        const std::string command = c.name;
        const run help = yakrotool({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_TRUE(help.out.starts_with("Usage: yakrotool " + command + " ")) << help.out;
        EXPECT_EQ(yakrotool({command, "-h"}).out, help.out) << command;
        // The spaces on both sides make this a match of the whole name in the command column, not
        // of a word within some summary.
        EXPECT_NE(main_help.find("  " + command + " "), std::string::npos) << command;
        EXPECT_NE(main_help.find(c.summary), std::string::npos) << command;
        for (const tool::command_option& option : c.options) {
            const std::string long_form = std::string("--") + option.long_name;
            // An option without a short form is indented by four spaces, the width of "-j, ", so
            // that the long names line up.
            const std::string shown =
                option.short_name != 0 ? std::string("-") + option.short_name + ", " + long_form : "    " + long_form;
            EXPECT_NE(help.out.find(shown), std::string::npos) << command << " " << shown;
        }
        EXPECT_EQ(yakrotool({command, "--no-such-option"}).code, 2) << command;
    }
}

// The cases cover a lost letter, two letters swapped, one too many, a wrong capital and an
// abbreviation. The last two are like no command and must get no suggestion, since a wild guess
// would mislead.
TEST(yakrotool, AMistypedCommandIsAnsweredWithTheNearestOne) {
    const struct {
        const char* typed;
        const char* line;
    } cases[] = {
        {"verfy", "unknown command 'verfy'; did you mean 'verify'?"},
        {"ifno", "unknown command 'ifno'; did you mean 'info'?"},
        {"lists", "unknown command 'lists'; did you mean 'list'?"},
        {"Rename", "unknown command 'Rename'; did you mean 'rename'?"},
        {"ls", "unknown command 'ls'; did you mean 'list'?"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"x", "unknown command 'x'"},
    };
    for (const auto& c : cases) {
        const run r = yakrotool({c.typed, "a"});
        EXPECT_EQ(r.code, 2) << c.typed;
        EXPECT_EQ(r.err, std::string("yakrotool: ") + c.line + " (try 'yakrotool --help')\n");
    }
}

// Status 2 means that the command line itself was refused. The hint points to the main help until
// a command is recognized, and to that command's help from then on.
TEST(yakrotool, AUsageErrorIsOneLineAndExitStatus2) {
    fixtures::temp_dir dir;
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{}, "no command given (try 'yakrotool --help')"},
        {{"frobnicate"}, "unknown command 'frobnicate' (try 'yakrotool --help')"},
        {{"--frob"}, "unknown option '--frob' (try 'yakrotool --help')"},
        {{"info"}, "info needs a FILE or DIR (try 'yakrotool info --help')"},
        {{"info", "--xml", "a"}, "unknown option '--xml' (try 'yakrotool info --help')"},
        {{"info", "-x", "a"}, "unknown option '-x' (try 'yakrotool info --help')"},
        {{"list"}, "list needs exactly one DIR (try 'yakrotool list --help')"},
        {{"list", "a", "b"}, "list needs exactly one DIR (try 'yakrotool list --help')"},
        {{"list", dir.path(), "--output"}, "option '--output' needs a value (try 'yakrotool list --help')"},
        {{"list", dir.path(), "-o"}, "option '-o' needs a value (try 'yakrotool list --help')"},
        {{"list", "--all=yes", dir.path()}, "option '--all' takes no value (try 'yakrotool list --help')"},
        {{"list", "--json", dir.path()}, "unknown option '--json' (try 'yakrotool list --help')"},
        // What is typed cannot forge a line or steer the terminal.
        {{"info", "--x\nverified 1, bad checksum 0", "a"},
         "unknown option '--x\\x0averified 1, bad checksum 0' (try 'yakrotool info --help')"},
        {{"info", "--\x1b]0;T\x07\x1b[2J", "a"},
         "unknown option '--\\x1b]0;T\\x07\\x1b[2J' (try 'yakrotool info --help')"},
        {{"verify", "--dat=", "a"}, "--dat needs a FILE (try 'yakrotool verify --help')"},
    };
    for (const auto& c : cases) {
        const run r = yakrotool(c.arguments);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(r.err, "yakrotool: " + c.line + "\n");
        // A refused command line must leave standard output empty, so that a script never takes
        // half a result for an answer.
        EXPECT_EQ(r.out, "");
    }
}

// Here the command line is well formed and the work itself fails, which gives status 1 instead of
// 2. Each message names the path concerned.
TEST(yakrotool, FailuresAreToldWithTheFileAndExitStatus1) {
    fixtures::temp_dir dir;
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"list", dir / "nothere"}, "yakrotool: " + dir / "nothere" + ": not a directory"},
        {{"list", "--output", dir / "missing/list.txt", dir.path()},
         "yakrotool: " + dir / "missing/list.txt" + ": No such file or directory"},
        {{"list", "--output", "", dir.path()}, "yakrotool: : No file name was given"},
        {{"info", dir / "nothere.smc"}, "yakrotool: " + dir / "nothere.smc" + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const run r = yakrotool(c.arguments);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(r.err, c.line + "\n");
    }
}

TEST(yakrotool, OutputThatCannotBeWrittenIsNeverASuccess) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    rom_image{}.writeto(dir / "games/a.smc");
    const std::vector<std::string> commands[] = {{"info", dir / "games/a.smc"}, {"list", "-o", "-", dir / "games"}};
    for (const auto& arguments : commands) {
        // Every write to /dev/full fails with ENOSPC. Output this short normally sits in a buffer
        // until the end, so the error shows up only if the program checks its last flush before it
        // chooses its exit status.
        const process_end full = run_program(arguments, [] {
            const int device = ::open("/dev/full", O_WRONLY);
            ::dup2(device, STDOUT_FILENO);
        });
        EXPECT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 1) << arguments[0];
        EXPECT_EQ(full.err, "yakrotool: standard output: No space left on device\n") << arguments[0];

        // With descriptor 1 closed, the next file the program opens may be given that number, as
        // POSIX hands out the lowest one free. The error told must still be that of standard
        // output.
        const process_end closed = run_program(arguments, [] { ::close(STDOUT_FILENO); });
        EXPECT_TRUE(WIFEXITED(closed.status) && WEXITSTATUS(closed.status) == 1) << arguments[0];
        EXPECT_EQ(closed.err, "yakrotool: standard output: Bad file descriptor\n") << arguments[0];

        // A reader that has gone, as "| head -1" leaves one: the program ends by SIGPIPE, quietly.
        int ends[2];
        // The read end is closed before the program starts. If it stayed open here or were
        // inherited, the pipe would still have a reader and the write would succeed without a
        // signal.
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        const process_end gone = run_program(arguments, [&] { ::dup2(ends[1], STDOUT_FILENO); });
        ::close(ends[1]);
        EXPECT_TRUE(WIFSIGNALED(gone.status) && WTERMSIG(gone.status) == SIGPIPE) << arguments[0];
        EXPECT_EQ(gone.err, "") << arguments[0];
    }
}

// Standard output and standard error sent to one pipe keep every line whole and in the files'
// order, past the 64 KiB that standard output holds back: long names, with files that cannot be
// read among them.
TEST(yakrotool, OutputAndErrorsInOnePipeKeepTheirLinesWholeAndInOrder) {
    // A file line takes at least 220 bytes: 8 for "unknown" and its tab, 209 for the name, 2 for
    // the tab and dash, and the newline. The 300 good files thus give at least 66000 bytes, more
    // than the 65536 held back, so the buffer must be emptied in the middle of the run too.
    fixtures::temp_dir dir;
    std::vector<std::string> arguments{"verify"}, expected;
    for (int i = 0; i < 330; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d-", i);
        const std::string path = dir / (name + std::string(200, 'x') + ".smc");
        // This holds for 5, 16, 27 and so on, 30 of the 330 files. A link to nothing cannot be
        // read by any user, whereas taking away the read permission would not stop root.
        if (i % 11 == 5) {
            std::filesystem::create_symlink(dir / "nothing", path);
            expected.push_back("yakrotool: " + path + ": ");
        } else {
            fixtures::write_file(path, std::string(512, '\0'));
            expected.push_back("unknown\t" + path + "\t-");
        }
        arguments.push_back(path);
    }
    // Both streams now go into the pipe captured as err, so r.err holds them in the order they
    // were written. Output held back must be flushed before each error line, or the errors would
    // come out ahead of files named earlier.
    const process_end r = run_program(arguments, [] { ::dup2(STDERR_FILENO, STDOUT_FILENO); });
    std::istringstream lines(r.err);
    // Counts the lines that matched. It is checked after the loop because output that stops early
    // would end the loop without any mismatch.
    std::size_t at = 0;
    for (std::string line; std::getline(lines, line) && at < expected.size(); ++at)
        ASSERT_TRUE(line.starts_with(expected[at])) << "line " << at << ": " << line.substr(0, 80);
    EXPECT_EQ(at, expected.size());
    EXPECT_TRUE(r.err.ends_with("unknown 300, unreadable 30\n")) << r.err.substr(r.err.size() - 80);
    // An unreadable file gives verify status 2, where info answers with 1.
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 2);
}

// The options yakrotool(1) describes in each command's section (its tagged paragraphs), each as
// "-j, --json", "    --detect" or "-d, --dat=FILE", as the help writes them.
std::map<std::string, std::set<std::string>> manual_options() {
    // If the page cannot be opened the map stays empty, and the caller fails at its first command.
    // The pattern captures the short letter, the long name with its escapes and the value name:
    // .BR \-d ", " \-\-dat =\fIFILE\fP gives d, dat and FILE, stored as "-d, --dat=FILE".
    std::ifstream page(YAKRO_MANPAGE_PATH);
    // A hyphen inside a long name is escaped, as troff asks.
    const std::regex tag(R"(^\.BR? (?:\\-(\w) ", " )?\\-\\-((?:[a-z]|\\-)+)(?: =\\fI(\w+)\\fP)?)");
    std::map<std::string, std::set<std::string>> options;
    std::string section;
    bool tagged = false;
    // Only a line directly after .TP is read as a tag, so options mentioned in running text do not
    // count. A .SS line opens a command's section, and .SH closes it, which keeps tags in other
    // parts of the page out. A section enters the map with its first option.
    for (std::string line; std::getline(page, line);) {
        std::smatch form;
        if (line.starts_with(".SS "))
            section = line.substr(4);
        else if (line.starts_with(".SH "))
            section.clear();
        else if (tagged && !section.empty() && std::regex_search(line, form, tag))
            options[section].insert((form[1].matched ? "-" + form[1].str() + ", " : "    ") + "--" +
                                    std::regex_replace(form[2].str(), std::regex(R"(\\)"), "") +
                                    (form[3].matched ? "=" + form[3].str() : ""));
        // Set last, so that the tests above see whether the line before this one was .TP.
        tagged = line == ".TP";
    }
    return options;
}

// yakrotool(1) describes each command's options as the table gives them, and no other.
TEST(yakrotool, TheManualPageDescribesEachCommandsOptionsAsTheTableDoes) {
    const std::map<std::string, std::set<std::string>> described = manual_options();
    for (const tool::command& c : tool::command_table()) {
        std::set<std::string> given;
        for (const tool::command_option& option : c.options) {
            // The table gives the help option with each command's own, but the manual's sections
            // are not expected to repeat it. The string_view makes this a comparison of the text,
            // not of two addresses.
            if (std::string_view(option.long_name) == tool::help_option.long_name) continue;
            // Must be spelt exactly as manual_options spells its entries, down to the four spaces,
            // because the two sets are compared as strings.
            given.insert((option.short_name != 0 ? std::string("-") + option.short_name + ", " : "    ") + "--" +
                         option.long_name + (option.takes_value() ? std::string("=") + option.value_name : ""));
        }
        const auto section = described.find(c.name);
        // This has to stop the test, as the next line reads through the iterator. It also fails if
        // the section's heading is not exactly the command's name.
        ASSERT_NE(section, described.end()) << c.name;
        // Equality of the sets works both ways: an option left out of the page and one that only
        // the page has both fail.
        EXPECT_EQ(section->second, given) << c.name;
    }
}

// A list built to take far more memory than its size (an entity of 1 MiB spelt out 90 times in
// a game's name) is refused in one line by the program's own limit, well within the limit it
// is started with, not read until the machine's memory is gone.
TEST(yakrotool, AListThatWouldTakeMoreMemoryThanItsSizeAllowsIsRefused) {
    if (!platform::data_memory_can_be_limited()) GTEST_SKIP() << "no memory limit is set under sanitizers";
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "game.smc");
    // The file is a little over 1 MiB, so three times its size is about 3 MiB, while the 90 uses
    // would expand to 90 MiB. That is far over the program's own limit and far under the 512 MiB
    // set below.
    std::string uses;
    for (int i = 0; i < 90; ++i) uses += "&e;";
    fixtures::write_file(dir / "blown.xml", "<!DOCTYPE datafile [<!ENTITY e \"" +
                                                std::string(std::size_t{1} << 20, 'e') +
                                                "\">]>\n<datafile>\n<game name=\"" + uses +
                                                "\"><rom name=\"a\" size=\"1\"/></game>\n</datafile>\n");
    // The limit is set in the function given to run_program so that it binds the tool and not the
    // tests. It is only a backstop: the refusal expected must come from the tool's own, smaller
    // allowance.
    const process_end r = run_program({"verify", "--dat", dir / "blown.xml", dir / "game.smc"}, [] {
        const rlimit half_a_gibibyte{std::uint64_t{512} << 20, std::uint64_t{512} << 20};
        ::setrlimit(RLIMIT_DATA, &half_a_gibibyte);
    });
    // The exit status means something only after a normal exit, so a death by signal, as when
    // memory runs out unhandled, is ruled out first.
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
    EXPECT_EQ(WEXITSTATUS(r.status), 2);
    EXPECT_EQ(r.err,
              "yakrotool: " + dir / "blown.xml:3: needs more memory than a list may take (three times its size)\n");
}

}  // namespace
