// What the user meets when files, settings, the list file or the emulator are not as they should
// be: each entry says what the user sees, and checks that nothing is lost and the loader goes on.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "launch/start_action.h"
#include "platform/drives.h"
#include "platform/profile.h"
#include "report/rom_list.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"
#include "settings/settings.h"
#include "support/fixtures.h"
#include "tool/yakrotool.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;

// One damaged or odd file and what must come of it, both in the click on it and in the ROM list.
struct rom_fault {
    const char* name;
    std::string filename;
    std::function<void(const std::string& path)> make;
    std::string seen;  // the start of what the details panel's click shows: an error box or the title
    // Whether the list counts the file as a ROM: with after.smc beside it the total is then 2,
    // otherwise 1.
    bool listed;
};

// Makes a file of the given size that is a hole except for the 32 header bytes, so that even 4 GiB
// take hardly any disk space. The image passed in has to be only large enough to contain its
// header.
void sparse(const std::string& path, off_t size, const rom_image& header) {
    write_file(path, "");
    // ASSERT returns from the function on failure, which is possible only because it returns void.
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const std::string bytes = header.bytes();
    FILE* file = std::fopen(path.c_str(), "r+b");
    std::fseek(file, static_cast<long>(header.header_offset), SEEK_SET);
    std::fwrite(bytes.data() + header.header_offset, 1, 32, file);
    std::fclose(file);
}

TEST(faults, RomFilesAreReportedOrReadAndTheLoaderGoesOn) {
    // Each "Error #" number is the errno of the refusal: 13 no permission, 2 no such file, 22
    // invalid argument, 21 is a directory. A bare "title:" accepts whatever title is read, so
    // those rows only demand that reading succeeds. The FIFO has no writer, so a plain blocking
    // open of it would hang the test.
    const rom_fault faults[] = {
        {"mode 000", "locked.smc",
         [](const std::string& p) {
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
             // The cast comes before the shift, since 4 << 30 does not fit an int. The size is
             // 2^32, which would become 0 if it were cut to 32 bits anywhere on the way.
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
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    // A good image that is listed behind each fault; it goes missing from the list if the loader
    // stops at the faulty file.
    rom_image{}.writeto(dir / "after.smc");
    for (const auto& fault : faults) {
        const std::string path = dir / fault.filename;
        fault.make(path);
        const auto seen = [&] {
            // Gives one text for both outcomes, the title or the error box, so that a row can
            // describe either by its start.
            platform::caseless_index names;
            const loadermod::game_details details = loadermod::read_game_details(dir.path(), fault.filename, names);
            return details.status ? "title:" + details.labtitle : loadermod::read_error_message(path, details.status);
        };
        // Permission bits do not hold back root, so the mode 000 row would be readable if the
        // check ran with root's rights. The lambda returns what went wrong as text, empty when all
        // is well, and the EXPECT outside adds the name of the row.
        const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
            const std::string shown = seen();
            if (!shown.starts_with(fault.seen)) return "the click shows " + shown;
            const bool unreadable = fault.seen.starts_with("Error");
            // The box must hold the full path, also when the name has odd characters, so that the
            // user can tell which file failed.
            if (unreadable && shown.find(path) == std::string::npos) return "the box does not name the file: " + shown;
            std::size_t reported = 0;
            report::rom_list_observer observer;
            // Counts the files the list could not read: exactly one for an error row, none for a
            // file that reads but is no ROM.
            observer.unreadable = [&](const std::string&, const platform::Status&) { ++reported; };
            const std::string list = report::rom_list(dir.path(), {fault.filename, "after.smc"}, observer);
            if (reported != (unreadable ? 1u : 0u)) return "the list reported " + std::to_string(reported) + " files";
            // The line break in front makes sure that after.smc starts a line of its own.
            if (list.find("\r\nafter.smc") == std::string::npos) return "the list did not go on:\n" + list;
            // The blank after the number keeps a 1 from matching the start of 10.
            const std::string count = "NO. of ROMs =  " + std::to_string(fault.listed ? 2 : 1) + " ";
            if (list.find(count) == std::string::npos) return "the list does not hold " + count + ":\n" + list;
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        // Clears the path for the next row. Where nothing was made, as in the "removed" row,
        // remove returns false and does not throw.
        std::filesystem::remove(path);
    }
}

TEST(faults, ANameWithANewlineCannotBreakTheListsLines) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "two\nlines.smc");
    const std::string list = report::rom_list(dir.path(), {"two\nlines.smc"});
    // The newline is shown as a question mark, and the title still follows on the same line.
    EXPECT_NE(list.find("\r\ntwo?lines.smc      SUPER TEST GAME"), std::string::npos) << list;
}

// One state of the settings file. Its make function gets the directory as well as the file,
// because one row takes the write permission from the directory itself.
struct settings_fault {
    const char* name;
    std::function<void(const std::string& dir, const std::string& inifile)> make;
    bool save_succeeds;
};

TEST(faults, SettingsFilesNeitherCrashTheLoaderNorLoseTheOldFile) {
    // In the read-only file row the directory stays writable for everyone, so putting a new file
    // in place by a rename would be allowed by the system. The save must respect the mode of the
    // file itself and fail.
    const settings_fault faults[] = {
        {"a read-only file",
         [](const std::string&, const std::string& ini) {
             write_file(ini, "[yakroLOAD]\r\nfrate=4\r\n");
             ::chmod(ini.c_str(), 0444);
         },
         false},
        {"a read-only directory",
         [](const std::string& d, const std::string& ini) {
             // The file is written before the directory is locked; the other way round an ordinary
             // user could not create it.
             write_file(ini, "[yakroLOAD]\r\nfrate=4\r\n");
             ::chmod(d.c_str(), 0555);
         },
         false},
        {"a directory in place of the file",
         [](const std::string&, const std::string& ini) { std::filesystem::create_directory(ini); }, false},
        {"random bytes",
         [](const std::string&, const std::string& ini) {
             std::string bytes;
             // The multiplication wraps at 2^32 and the top byte is kept, which gives 0x00, 0x9E,
             // 0x3C for i = 0, 1, 2. The bytes look random but are the same in each run, so a
             // failure can be repeated.
             for (unsigned i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 2654435761u) >> 24);
             // Mode 0666 lets the unprivileged user write the file, as this row expects the save
             // to succeed.
             write_file(ini, bytes);
             ::chmod(ini.c_str(), 0666);
         },
         true},
    };
    for (const auto& fault : faults) {
        // The loader gets a directory inside the temporary one, so a row can change its mode while
        // the outer one keeps its own.
        fixtures::temp_dir top;
        const std::string dir = top / "loader";
        std::filesystem::create_directory(dir);
        ::chmod(top.path().c_str(), 0755);
        ::chmod(dir.c_str(), 0777);
        const std::string inifile = settings::ini_file_for(dir);
        fault.make(dir, inifile);
        // Where a directory stands in place of the file there is nothing to remember, and the
        // comparison at the end is skipped too.
        const std::string before = std::filesystem::is_regular_file(inifile) ? read_file(inifile) : "";
        const std::string problem = fixtures::as_unprivileged(std::function<std::string()>([&]() -> std::string {
            // Loading must give usable values whatever the file holds: a frame rate from 1 to 9,
            // and the loader's own directory for the games, since no row names another.
            settings::choices values = settings::loadini(inifile, dir);
            if (values.frate < 1 || values.frate > 9) return "frame rate " + std::to_string(values.frate);
            if (values.gamesdir != dir) return "games directory " + values.gamesdir;
            // Changes a value, so that a save that got through in spite of the fault would show in
            // the file's contents.
            values.txtextra = "changed";
            const platform::Status saved = settings::saveini(values, inifile).status;
            if (saved.ok() != fault.save_succeeds)
                return "the save said " + (saved.ok() ? std::string("done") : saved.reason());
            if (!saved.ok() && saved.reason().empty()) return "a failure without a reason";
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        // A refused save must leave the file byte for byte as it was. A successful one rewrites
        // it, so there is nothing to compare.
        if (!fault.save_succeeds && std::filesystem::is_regular_file(inifile)) {
            EXPECT_EQ(read_file(inifile), before) << fault.name;
        }
        ::chmod(dir.c_str(), 0755);
    }
}

TEST(faults, ASaveCutShortLeavesTheOldFileWhole) {
    fixtures::temp_dir dir;
    const std::string inifile = settings::ini_file_for(dir.path());
    write_file(inifile, "[yakroLOAD]\r\nfrate=4\r\n");
    settings::choices values = settings::loadini(inifile, dir.path());
    values.txtextra = std::string(200, 'x');
    platform::Status result;
    // The old file has 22 bytes and fits the limit, but the 200 characters of txtextra alone
    // exceed 100 bytes, so the new contents cannot be written out in full.
    fixtures::with_file_size_limit(100, [&] { result = settings::saveini(values, inifile).status; });
    // A Status that nothing has set counts as success, so this also fails if the save did not run.
    EXPECT_FALSE(result);
    const std::string after = read_file(inifile);
    EXPECT_TRUE(after.starts_with("[yakroLOAD]\r\nfrate=4\r\n")) << after;
    // The old file has no txtextra, so finding it would mean that part of the new contents had
    // reached the file.
    EXPECT_EQ(after.find("txtextra=x"), std::string::npos);
    // A failed save must also clean up after itself and leave no temporary file beside the
    // settings.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(faults, ListFilesThatCannotBeWrittenAreToldAndNothingIsLost) {
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    // Created first and made read-only afterwards; no list can be placed in it without write
    // permission.
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    std::filesystem::create_directory(dir / "adir");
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
            // A refusal without a reason would leave the user with an empty message, so both are
            // required.
            return !written && !written.reason().empty();
        })) << fault.name;
    }
    // Not even a temporary file may remain where the list could not be written.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
}

// What stands at a list target that is not a regular file; each stays what it was.
struct special_target {
    const char* name;
    // On false the target is skipped with a printed note and the test goes on, since some kinds
    // need rights that an ordinary user lacks.
    std::function<bool(const std::string& path)> make;  // false: cannot be made here
    std::function<bool(const std::string& path)> still;
};

// Uses lstat, which looks at the entry itself. With stat a link would be followed, and one that
// points nowhere would give an error instead of its type.
bool is_type(const std::string& path, mode_t type) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Binding creates the socket's entry in the file system, and the entry stays after the descriptor
// is closed, so the target is a socket that nobody listens on.
bool make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused as well, because one byte must be left for the
    // terminating zero. copy does not write that zero; it comes from the zeroed address.
    if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(faults, AListTargetThatIsNotARegularFileIsNeverReplaced) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    rom_image{}.writeto(dir / "games/a.smc");
    // For the dangling link it is not enough that the link remains: writing through it would
    // create "nowhere", so that file must still be absent. The character device needs the
    // privilege to call mknod and is skipped for ordinary users.
    const special_target targets[] = {
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         [](const std::string& p) { return is_type(p, S_IFIFO); }},
        {"a socket", make_socket, [](const std::string& p) { return is_type(p, S_IFSOCK); }},
        {"a character device",
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         [](const std::string& p) { return is_type(p, S_IFCHR); }},
        {"a link that points nowhere",
         [&](const std::string& p) { return ::symlink((dir / "nowhere").c_str(), p.c_str()) == 0; },
         [&](const std::string& p) { return is_type(p, S_IFLNK) && !std::filesystem::exists(dir / "nowhere"); }},
    };
    int target_number = 0;
    for (const auto& target : targets) {
        const std::string path = dir / ("target" + std::to_string(++target_number));
        if (!target.make(path)) {
            std::printf("skipped %s: it cannot be made here (%s)\n", target.name, std::strerror(errno));
            continue;
        }
        // The name check and the writing refuse on their own with the same words, so a caller that
        // skips the check is still stopped.
        EXPECT_EQ(report::check_list_name(path).reason(), "Not a regular file") << target.name;
        EXPECT_EQ(report::write_list_file(path, fixtures::handing<report::list_end>("list\r\n")).reason(),
                  "Not a regular file")
            << target.name;
        // The force option must make no difference here. It is inserted right behind the command
        // name, which gives list --force --output and so on.
        for (const bool force : {false, true}) {
            std::vector<std::string> arguments{"list", "--output", path, dir / "games"};
            if (force) arguments.insert(arguments.begin() + 1, "--force");
            std::ostringstream out, err;
            // Refused before anything is read, as its help says: exit status 2.
            EXPECT_EQ(tool::yakrotool(arguments, out, err), 2) << target.name;
            // Compares the whole error output, so a second message or a different wording fails
            // too.
            EXPECT_EQ(err.str(), "yakrotool: " + path + ": Not a regular file\n") << target.name;
        }
        EXPECT_TRUE(target.still(path)) << target.name << " was replaced";
    }
}

// Both devices deliver bytes without end, so a reader that opened them as ROMs and read up to the
// end would not return.
TEST(faults, OnlyRegularFilesAreReadAsRoms) {
    platform::caseless_index names;
    for (const char* device : {"zero", "urandom"}) {
        const loadermod::game_details details = loadermod::read_game_details("/dev", device, names);
        EXPECT_EQ(details.status.reason(), "Not a regular file") << device;
    }
    std::ostringstream out, err;
    // Here the exit status is 1, for a file that could not be read, unlike the 2 for a list target
    // refused at the start.
    EXPECT_EQ(tool::yakrotool({"info", "/dev/zero"}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "yakrotool: /dev/zero: Not a regular file\n");
}

TEST(faults, AListWrittenIntoTheGamesDirectoryReplacesItselfWhole) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "a.smc");
    write_file(dir / "sneslist.txt", "an old list that the filter shows\r\n");
    const std::vector<std::string> entries = {"a.smc", "sneslist.txt"};
    // The list is built while the old sneslist.txt is still there and among the entries, as when a
    // user's filter shows it. It must not be counted as a ROM.
    const std::string list = report::rom_list(dir.path(), entries);
    EXPECT_NE(list.find("NO. of ROMs =  1 "), std::string::npos) << "the old list is no ROM";
    ASSERT_TRUE(report::write_list_file(dir / "sneslist.txt", fixtures::handing<report::list_end>(list)));
    // Equality with the whole text shows that nothing of the old list is left in the file.
    EXPECT_EQ(read_file(dir / "sneslist.txt"), list);
}

TEST(faults, AWorkingDirectoryThatWasRemovedLeavesThePickerTheRoot) {
    fixtures::temp_dir dir;
    // The working directory belongs to the whole process, so it is remembered here and restored at
    // the end; otherwise later tests would run in a directory that no longer exists.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "gone");
    std::filesystem::current_path(dir / "gone");
    std::filesystem::remove(dir / "gone");
    // EXPECT and not ASSERT, so that a failure does not skip the restoring of the directory below.
    EXPECT_EQ(platform::working_directory(), "/");
    EXPECT_EQ(platform::nearest_directory("relative/name", "/fallback"), "/fallback");
    std::filesystem::current_path(previous);
}

TEST(faults, TheEmulatorIsStartedOrTheReasonIsShown) {
    fixtures::temp_dir dir;
    ::chmod(dir.path().c_str(), 0755);
    settings::choices choices;
    // No game.smc is created: the test is about the emulator, and a start is expected to succeed
    // without the game file.
    const loadermod::selection game{0, dir.path(), "game.smc"};
    // The reason must tell a yakro.exe that cannot be run from one that is not a file at all. An
    // emulator that exits with 3 still counts as started, since the status speaks of the start and
    // not of how the program ended.
    const struct {
        const char* name;
        std::function<std::string()> make;  // returns the emulator directory
        std::string seen;                   // the start of the message; empty: started
    } faults[] = {
        {"a directory with blanks",
         [&] {
             const std::string d = dir / "my emu dir";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\nexit 0\n");
             fixtures::make_executable(d + "/yakro.exe");
             return d;
         },
         ""},
        {"yakro.exe without the run bit",
         [&] {
             const std::string d = dir / "norun";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\n");
             return d;
         },
         "Could not start the emulator:\r\n"},
        {"yakro.exe a directory",
         [&] {
             const std::string d = dir / "isdir";
             std::filesystem::create_directories(d + "/yakro.exe");
             return d;
         },
         "yakro not found"},
        {"an emulator that fails at once",
         [&] {
             const std::string d = dir / "fails";
             std::filesystem::create_directories(d);
             write_file(d + "/yakro.exe", "#!/bin/sh\necho broken >&2\nexit 3\n");
             fixtures::make_executable(d + "/yakro.exe");
             return d;
         },
         ""},
    };
    for (const auto& fault : faults) {
        choices.yakrodir = fault.make();
        const bool as_expected = fixtures::as_unprivileged([&] {
            const platform::Status started = loadermod::start_action(choices, game);
            // An empty expectation demands success; otherwise the start must fail and the message
            // begin with the given text.
            return fault.seen.empty() ? started.ok() : !started && started.reason().starts_with(fault.seen);
        });
        EXPECT_TRUE(as_expected) << fault.name;
    }

    // Reuses the directory that the first row made, with blanks in its path. The run bit set there
    // must still hold after the script is replaced, since it is not set again.
    choices.yakrodir = dir / "my emu dir";
    const std::string record = dir / "record";
    write_file(choices.yakrodir + "/yakro.exe", fixtures::recording_script(record));
    // Text that a shell would carry out in three ways: a command substitution, a second command,
    // and a pipe into backquotes. Each would create a file of its own, so the check below can tell
    // which one ran.
    choices.txtextra = "$(touch " + dir / "a" + ") ; touch " + dir / "b" + " | `touch " + dir / "c" + "`";
    ASSERT_TRUE(loadermod::start_action(choices, game).ok());
    const auto arguments = fixtures::recorded_arguments(record);
    // The extra text is split at blanks into eight words, from "$(touch" at index 1 to the path of
    // c with its backquote at index 8; with the one argument in front of them that makes nine.
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[1], "$(touch");
    EXPECT_EQ(arguments[8], dir / "c`");
    // None of the three files may exist: the words reached the emulator as plain arguments and no
    // shell took them as commands.
    for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

}  // namespace
