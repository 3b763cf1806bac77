// What the user meets when files, settings, the list file or the emulator are not as they should
// be: each entry says what the user sees, and checks that nothing is lost and the loader goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "launch/startaction.h"
#include "platform/drives.h"
#include "platform/profile.h"
#include "report/romlist.h"
#include "rom/gamedetails.h"
#include "rom/headerprobe.h"
#include "settings/settings.h"
#include "support/fixtures.h"

namespace {

using fixtures::readfile;
using fixtures::romimage;
using fixtures::writefile;

struct romfault {
    const char* name;
    std::string filename;
    std::function<void(const std::string& path)> make;
    std::string seen;  // the start of what the details panel's click shows: an error box or the title
    bool listed;
};

void sparse(const std::string& path, off_t size, const romimage& header) {
    writefile(path, "");
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
    const std::string bytes = header.bytes();
    FILE* file = std::fopen(path.c_str(), "r+b");
    std::fseek(file, static_cast<long>(header.headeroffset), SEEK_SET);
    std::fwrite(bytes.data() + header.headeroffset, 1, 32, file);
    std::fclose(file);
}

TEST(faults, RomFilesAreReportedOrReadAndTheLoaderGoesOn) {
    const romfault faults[] = {
        {"mode 000", "locked.smc", [](const std::string& p) { romimage{}.writeto(p); ::chmod(p.c_str(), 0); }, "Error #  13 ", false},
        {"removed after the list was filled", "gone.smc", [](const std::string&) {}, "Error #  2 ", false},
        {"a FIFO", "pipe.smc", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "Error #  22 ", false},
        {"a directory", "dir.smc", [](const std::string& p) { std::filesystem::create_directory(p); }, "Error #  21 ", false},
        {"zero length", "empty.smc", [](const std::string& p) { writefile(p, ""); }, "title:", false},
        {"ends inside probe 3", "p3.smc", [](const std::string& p) { writefile(p, std::string(0x7FDD, ' ')); }, "title:", false},
        {"ends inside probe 1", "p1.smc", [](const std::string& p) { writefile(p, std::string(0x81DD, 'A')); }, "title:AAAA", true},
        {"ends inside probe 2", "p2.smc", [](const std::string& p) { writefile(p, std::string(0x101DE, '\x01')); }, "title:\x01", false},
        {"ends inside probe 4", "p4.smc", [](const std::string& p) { writefile(p, std::string(0xFFDF, '\xff')); }, "title:\xff", false},
        {"a 4 GiB sparse image", "huge.smc",
         [](const std::string& p) { sparse(p, off_t(4) << 30, romimage{.size = 0x10200, .headeroffset = 0x101C0, .title = "HUGE"}); }, "title:HUGE", true},
        {"blanks in the name", "My Game (E) [!].smc", [](const std::string& p) { romimage{}.writeto(p); }, "title:SUPER", true},
        {"double quotes in the name", "say \"hi\".smc", [](const std::string& p) { romimage{}.writeto(p); }, "title:SUPER", true},
        {"a newline in the name", "two\nlines.smc", [](const std::string& p) { romimage{}.writeto(p); }, "title:SUPER", true},
        {"bytes that are not UTF-8", "caf\xe9\xff.smc", [](const std::string& p) { romimage{}.writeto(p); }, "title:SUPER", true},
        {"a name of one character", "x", [](const std::string& p) { romimage{}.writeto(p); }, "title:SUPER", true},
    };
    fixtures::tempdir dir;
    ::chmod(dir.path().c_str(), 0755);
    romimage{}.writeto(dir / "after.smc");
    for (const auto& fault : faults) {
        const std::string path = dir / fault.filename;
        fault.make(path);
        const auto seen = [&] {
            platform::caselessindex names;
            const loadermod::gamedetails details = loadermod::readgamedetails(dir.path(), fault.filename, names);
            return details.status ? "title:" + details.labtitle : loadermod::readerrormessage(path, details.status);
        };
        const std::string problem = fixtures::asunprivileged(std::function<std::string()>([&]() -> std::string {
            const std::string shown = seen();
            if (!shown.starts_with(fault.seen)) return "the click shows " + shown;
            const bool unreadable = fault.seen.starts_with("Error");
            if (unreadable && shown.find(path) == std::string::npos) return "the box does not name the file: " + shown;
            std::size_t reported = 0;
            report::romlistobserver observer;
            observer.unreadable = [&](const std::string&, const platform::Status&) { ++reported; };
            const std::string list = report::romlist(dir.path(), {fault.filename, "after.smc"}, observer);
            if (reported != (unreadable ? 1u : 0u)) return "the list reported " + std::to_string(reported) + " files";
            if (list.find("\r\nafter.smc") == std::string::npos) return "the list did not go on:\n" + list;
            const std::string count = "NO. of ROMs =  " + std::to_string(fault.listed ? 2 : 1) + " ";
            if (list.find(count) == std::string::npos) return "the list does not hold " + count + ":\n" + list;
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        std::filesystem::remove(path);
    }
}

TEST(faults, ANameWithANewlineCannotBreakTheListsLines) {
    fixtures::tempdir dir;
    romimage{}.writeto(dir / "two\nlines.smc");
    const std::string list = report::romlist(dir.path(), {"two\nlines.smc"});
    EXPECT_NE(list.find("\r\ntwo?lines.smc      SUPER TEST GAME"), std::string::npos) << list;
}

struct settingsfault {
    const char* name;
    std::function<void(const std::string& dir, const std::string& inifile)> make;
    bool savesucceeds;
};

TEST(faults, SettingsFilesNeitherCrashTheLoaderNorLoseTheOldFile) {
    const settingsfault faults[] = {
        {"a read-only file", [](const std::string&, const std::string& ini) { writefile(ini, "[yakroLOAD]\r\nfrate=4\r\n"); ::chmod(ini.c_str(), 0444); }, false},
        {"a read-only directory", [](const std::string& d, const std::string& ini) { writefile(ini, "[yakroLOAD]\r\nfrate=4\r\n"); ::chmod(d.c_str(), 0555); }, false},
        {"a directory in place of the file", [](const std::string&, const std::string& ini) { std::filesystem::create_directory(ini); }, false},
        {"random bytes", [](const std::string&, const std::string& ini) {
             std::string bytes;
             for (unsigned i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 2654435761u) >> 24);
             writefile(ini, bytes);
             ::chmod(ini.c_str(), 0666);
         }, true},
    };
    for (const auto& fault : faults) {
        fixtures::tempdir top;
        const std::string dir = top / "loader";
        std::filesystem::create_directory(dir);
        ::chmod(top.path().c_str(), 0755);
        ::chmod(dir.c_str(), 0777);
        const std::string inifile = settings::inifilefor(dir);
        fault.make(dir, inifile);
        const std::string before = std::filesystem::is_regular_file(inifile) ? readfile(inifile) : "";
        const std::string problem = fixtures::asunprivileged(std::function<std::string()>([&]() -> std::string {
            settings::choices values = settings::loadini(inifile, dir);
            if (values.frate < 1 || values.frate > 9) return "frame rate " + std::to_string(values.frate);
            if (values.gamesdir != dir) return "games directory " + values.gamesdir;
            values.txtextra = "changed";
            const platform::Status saved = settings::saveini(values, inifile);
            if (saved.ok() != fault.savesucceeds) return "the save said " + (saved.ok() ? std::string("done") : saved.reason);
            if (!saved.ok() && saved.reason.empty()) return "a failure without a reason";
            return {};
        }));
        EXPECT_EQ(problem, "") << fault.name;
        if (!fault.savesucceeds && std::filesystem::is_regular_file(inifile)) {
            EXPECT_EQ(readfile(inifile), before) << fault.name;
        }
        ::chmod(dir.c_str(), 0755);
    }
}

TEST(faults, ASaveCutShortLeavesTheOldFileWhole) {
    fixtures::tempdir dir;
    const std::string inifile = settings::inifilefor(dir.path());
    writefile(inifile, "[yakroLOAD]\r\nfrate=4\r\n");
    settings::choices values = settings::loadini(inifile, dir.path());
    values.txtextra = std::string(200, 'x');
    platform::Status result;
    fixtures::withfilesizelimit(100, [&] { result = settings::saveini(values, inifile); });
    EXPECT_FALSE(result);
    const std::string after = readfile(inifile);
    EXPECT_TRUE(after.starts_with("[yakroLOAD]\r\nfrate=4\r\n")) << after;
    EXPECT_EQ(after.find("txtextra=x"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(faults, ListFilesThatCannotBeWrittenAreToldAndNothingIsLost) {
    fixtures::tempdir dir;
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    std::filesystem::create_directory(dir / "adir");
    const struct {
        const char* name;
        std::string file;
    } faults[] = {
        {"a missing directory", dir / "missing/list.txt"},
        {"no permission", dir / "locked/list.txt"},
        {"the name of a directory", dir / "adir"},
        {"the empty name", ""},
        {"a name with wildcards", dir / "*.txt"},
    };
    for (const auto& fault : faults) {
        EXPECT_TRUE(fixtures::asunprivileged([&] {
            const platform::Status written = report::writelistfile(fault.file, "list\r\n");
            return !written && !written.reason.empty();
        })) << fault.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "locked"));
}

TEST(faults, AListWrittenIntoTheGamesDirectoryReplacesItselfWhole) {
    fixtures::tempdir dir;
    romimage{}.writeto(dir / "a.smc");
    writefile(dir / "sneslist.txt", "an old list that the filter shows\r\n");
    const std::vector<std::string> entries = {"a.smc", "sneslist.txt"};
    const std::string list = report::romlist(dir.path(), entries);
    EXPECT_NE(list.find("NO. of ROMs =  1 "), std::string::npos) << "the old list is no ROM";
    ASSERT_TRUE(report::writelistfile(dir / "sneslist.txt", list));
    EXPECT_EQ(readfile(dir / "sneslist.txt"), list);
}

TEST(faults, AWorkingDirectoryThatWasRemovedLeavesThePickerTheRoot) {
    fixtures::tempdir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "gone");
    std::filesystem::current_path(dir / "gone");
    std::filesystem::remove(dir / "gone");
    EXPECT_EQ(platform::workingdirectory(), "/");
    EXPECT_EQ(platform::nearestdirectory("relative/name", "/fallback"), "/fallback");
    std::filesystem::current_path(previous);
}

TEST(faults, TheEmulatorIsStartedOrTheReasonIsShown) {
    fixtures::tempdir dir;
    ::chmod(dir.path().c_str(), 0755);
    settings::choices choices;
    const loadermod::selection game{0, dir.path(), "game.smc"};
    const struct {
        const char* name;
        std::function<std::string()> make;  // returns the emulator directory
        std::string seen;                   // the start of the message; empty: started
    } faults[] = {
        {"a directory with blanks", [&] {
             const std::string d = dir / "my emu dir";
             std::filesystem::create_directories(d);
             writefile(d + "/yakro.exe", "#!/bin/sh\nexit 0\n");
             fixtures::makeexecutable(d + "/yakro.exe");
             return d;
         }, ""},
        {"yakro.exe without the run bit", [&] {
             const std::string d = dir / "norun";
             std::filesystem::create_directories(d);
             writefile(d + "/yakro.exe", "#!/bin/sh\n");
             return d;
         }, "Could not start the emulator:\r\n"},
        {"yakro.exe a directory", [&] {
             const std::string d = dir / "isdir";
             std::filesystem::create_directories(d + "/yakro.exe");
             return d;
         }, "yakro not found"},
        {"an emulator that fails at once", [&] {
             const std::string d = dir / "fails";
             std::filesystem::create_directories(d);
             writefile(d + "/yakro.exe", "#!/bin/sh\necho broken >&2\nexit 3\n");
             fixtures::makeexecutable(d + "/yakro.exe");
             return d;
         }, ""},
    };
    for (const auto& fault : faults) {
        choices.yakrodir = fault.make();
        const bool asexpected = fixtures::asunprivileged([&] {
            const auto message = loadermod::startaction(choices, game);
            return fault.seen.empty() ? !message : message && message->starts_with(fault.seen);
        });
        EXPECT_TRUE(asexpected) << fault.name;
    }

    choices.yakrodir = dir / "my emu dir";
    const std::string record = dir / "record";
    writefile(choices.yakrodir + "/yakro.exe", fixtures::recordingscript(record));
    choices.txtextra = "$(touch " + dir / "a" + ") ; touch " + dir / "b" + " | `touch " + dir / "c" + "`";
    ASSERT_EQ(loadermod::startaction(choices, game), std::nullopt);
    const auto arguments = fixtures::recordedarguments(record);
    ASSERT_EQ(arguments.size(), 9u);
    EXPECT_EQ(arguments[1], "$(touch");
    EXPECT_EQ(arguments[8], dir / "c`");
    for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

}  // namespace
