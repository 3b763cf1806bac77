// A renaming run on a folder someone else made: nothing inside it (a journal, a link) makes the
// run read or write outside the folders the command line names, and a run cut off anywhere ends
// as the uncut run would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "archive/hand_built_archives.h"
#include "platform/directory_lock.h"
#include "support/dump_lists.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using tool_run::run;
using tool_run::yakrotool;

using dump_lists::image_of;
using dump_lists::listed;

// Every file and link below a folder, by its path inside it: its bytes' CRC32, or where a link
// leads.
std::map<std::string, std::string> tree_of(const std::string& folder) {
    std::map<std::string, std::string> found;
    if (!std::filesystem::exists(folder)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink())
            found[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            found[relative] = hand_built::crc32_hex(read_file(entry.path()));
        else if (entry.is_directory())
            found[relative + "/"] = "";
    }
    return found;
}

std::string journal_of(const std::vector<std::pair<std::string, std::string>>& moves) {
    std::string journal = "yakrotool renaming journal 2\n";
    for (const auto& [from, to] : moves) journal += from + '\0' + to + '\0';
    return journal;
}

// A home folder with notes, and a downloaded pack beside it: a game with its saved game, a
// stray file, and the list that names the game.
struct downloads {
    fixtures::temp_dir home;
    std::string pack = home / "Downloads/pack/d";
    downloads() {
        std::filesystem::create_directories(pack);
        write_file(home / "notes.txt", "my notes");
        write_file(pack + "/g.sfc", image_of("GAME"));
        write_file(pack + "/g.srm", "save");
        write_file(pack + "/readme.txt", "read me");
        write_file(home / "list.dat",
                   "clrmamepro ( name L )\n" + listed("Game (USA)", "Game (USA).sfc", image_of("GAME")));
    }
    std::vector<std::string> tidy(std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments{"rename", "--dat", home / "list.dat", "-r", "--apply", pack};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }
};

// A journal placed in the folder is finished only where it moves files of that folder to places
// the command line gave; any other is told, left as it is, and nothing at all is moved.
TEST(renaming_reach, ACraftedJournalIsRefusedWithNothingMoved) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> moves;
        const char* in;  // the folder below the pack it lies in
    } cases[] = {
        {"absolute paths", {{"/etc/passwd", "g.sfc"}}, ""},
        {"a target above the folder", {{"readme.txt", "../../../.config/autostart/x.desktop"}}, ""},
        {"a file from another folder", {{"../../../notes.txt", "moved/notes.txt"}}, ""},
        {"in a subfolder read with -r", {{"x.sfc", "y.sfc"}}, "sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        downloads d;
        std::filesystem::create_directories(d.pack + "/sub");
        write_file(d.pack + "/sub/x.sfc", "x");
        const std::string folder = *c.in ? d.pack + "/" + c.in : d.pack;
        std::string journal = "yakrotool renaming journal 2\n";
        for (const auto& [from, to] : c.moves) journal += from + '\0' + to + '\0';
        if (std::string(c.name) == "absolute paths") journal = journal_of(c.moves);
        write_file(folder + "/.yakrotool-renaming", journal);
        const auto before = tree_of(d.home.path());
        const run r = yakrotool(d.tidy());
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(folder + "/.yakrotool-renaming: "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(tree_of(d.home.path()), before);
        // The dry run tells the same, and moves nothing either.
        std::vector<std::string> dry = d.tidy();
        dry.erase(dry.begin() + 5);
        EXPECT_EQ(yakrotool(dry).code, 2);
    }
}

// A journal that is a link is neither followed nor written through.
TEST(renaming_reach, AJournalThatIsALinkIsLeftUntouched) {
    downloads d;
    std::filesystem::create_symlink("../../../notes.txt", d.pack + "/.yakrotool-renaming");
    const auto before = tree_of(d.home.path());
    const run r = yakrotool(d.tidy());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("it is a link"), std::string::npos) << r.err;
    EXPECT_EQ(tree_of(d.home.path()), before);
    EXPECT_EQ(read_file(d.home / "notes.txt"), "my notes");
}

// Links inside the folder do not lead --into or --set-aside out of it: the run is refused, the
// link named, nothing moved.
TEST(renaming_reach, LinksMetByIntoOrSetAsideAreRefused) {
    for (const bool into : {true, false}) {
        SCOPED_TRACE(into ? "--into" : "--set-aside");
        downloads d;
        std::filesystem::create_directories(d.home / ".config/autostart");
        std::filesystem::create_directory_symlink("../../../.config/autostart", d.pack + (into ? "/G" : "/ToSort"));
        write_file(d.pack + "/stray.sfc", image_of("STRAY"));
        const auto before = tree_of(d.home.path());
        const run r = yakrotool(d.tidy(into ? std::vector<std::string>{"--into", "{letter}"}
                                            : std::vector<std::string>{"--set-aside", d.pack + "/ToSort"}));
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(d.pack + (into ? "/G" : "/ToSort") + " is a link"), std::string::npos) << r.err;
        EXPECT_EQ(tree_of(d.home.path()), before);
    }
}

// A run cut between an image's move and its saved game's is finished by the next, run from
// another current directory; a journal whose target another file has taken meanwhile is kept,
// and the save is not moved beside that file.
TEST(renaming_reach, ACutRunIsFinishedFromAnyDirectoryOrKeptWhenItCannotBe) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "target taken" : "finished");
        downloads d;
        std::filesystem::rename(d.pack + "/g.sfc", d.pack + "/Game (USA).sfc");
        if (taken) write_file(d.pack + "/Game (USA).srm", "someone else's");
        write_file(d.pack + "/.yakrotool-renaming",
                   journal_of({{"g.sfc", "Game (USA).sfc"}, {"g.srm", "Game (USA).srm"}}));
        const tool_run::process_end end =
            tool_run::run_program({"rename", "--dat", d.home / "list.dat", "--apply", "."}, [&] {
                if (::chdir(d.pack.c_str()) != 0) ::_exit(126);
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
            });
        ASSERT_TRUE(WIFEXITED(end.status));
        if (!taken) {
            EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.err;
            EXPECT_EQ(read_file(d.pack + "/Game (USA).srm"), "save");
            EXPECT_FALSE(std::filesystem::exists(d.pack + "/.yakrotool-renaming"));
        } else {
            EXPECT_EQ(WEXITSTATUS(end.status), 2) << end.err;
            EXPECT_NE(end.err.find("is kept"), std::string::npos) << end.err;
            EXPECT_EQ(read_file(d.pack + "/g.srm"), "save");
            EXPECT_EQ(read_file(d.pack + "/Game (USA).srm"), "someone else's");
            EXPECT_TRUE(std::filesystem::exists(d.pack + "/.yakrotool-renaming"));
        }
    }
}

// The saved game cannot follow its image and the image cannot go back (EIO from the second
// rename on, injected by strace): the journal is kept, exit 2, and the next run puts the save
// beside its image.
TEST(renaming_reach, AJournalWhoseWayBackFailsIsKeptAndFinishedByTheNextRun) {
    if (std::system("strace -f -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
    downloads d;
    const tool_run::process_end failed =
        tool_run::run_program({"rename", "--dat", d.home / "list.dat", "--apply", d.pack}, [&] {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            // The leak checker of a sanitizer build traces the process at its end itself, which
            // strace already does.
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
            const std::string tool = YAKROTOOL_PATH, list = d.home / "list.dat";
            ::execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "inject=renameat2:error=EIO:when=2+",
                     tool.c_str(), "rename", "--dat", list.c_str(), "--apply", d.pack.c_str(), nullptr);
            ::_exit(127);
        });
    ASSERT_TRUE(WIFEXITED(failed.status));
    EXPECT_EQ(WEXITSTATUS(failed.status), 2) << failed.err;
    EXPECT_NE(failed.err.find(".yakrotool-renaming: kept"), std::string::npos) << failed.err;
    EXPECT_TRUE(std::filesystem::exists(d.pack + "/.yakrotool-renaming"));
    EXPECT_TRUE(std::filesystem::exists(d.pack + "/Game (USA).sfc"));
    EXPECT_EQ(read_file(d.pack + "/g.srm"), "save");
    const run next = yakrotool(d.tidy());
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(read_file(d.pack + "/Game (USA).srm"), "save");
    EXPECT_FALSE(std::filesystem::exists(d.pack + "/.yakrotool-renaming"));
}

// While another run holds the folder, a second is refused at once and moves nothing.
TEST(renaming_reach, TwoRunsAtOnceOnOneFolderDoNotMeet) {
    downloads d;
    platform::directory_locks other;
    ASSERT_TRUE(other.lock({d.pack}).ok());
    const auto before = tree_of(d.home.path());
    const run r = yakrotool(d.tidy());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("another run of yakrotool is renaming here"), std::string::npos) << r.err;
    EXPECT_EQ(tree_of(d.home.path()), before);
    // A run on a folder inside it is refused too.
    std::filesystem::create_directory(d.pack + "/inner");
    const run inner = yakrotool({"rename", "--dat", d.home / "list.dat", "--apply", d.pack + "/inner"});
    EXPECT_EQ(inner.code, 2) << inner.err;
}

// Of two copies of one game, the one with the saved game is kept; a save that a kept image and a
// leftover share stays with the kept image; an image that is a link stays where it is, told.
TEST(renaming_reach, SavesGoWithTheKeptCopyAndLinksStayTrue) {
    downloads d;
    write_file(d.pack + "/g copy.sfc", image_of("GAME"));  // no save, first in the folder
    write_file(d.pack + "/Quest.smc", image_of("QUEST"));
    write_file(d.pack + "/Quest.sfc", image_of("UNKNOWN QUEST"));
    write_file(d.pack + "/Quest.srm", "quest save");
    std::filesystem::create_directories(d.home / "store");
    write_file(d.home / "store/linked.sfc", image_of("LINKED"));
    std::filesystem::create_symlink("../../../store/linked.sfc", d.pack + "/linked.sfc");
    write_file(d.home / "list.dat", "clrmamepro ( name L )\n" +
                                        listed("Game (USA)", "Game (USA).sfc", image_of("GAME")) +
                                        listed("Quest (USA)", "Quest (USA).sfc", image_of("QUEST")) +
                                        listed("Linked (USA)", "Linked (USA).sfc", image_of("LINKED")));
    const run r = yakrotool(d.tidy({"--into", "{letter}", "--set-aside", d.pack + "/aside"}));
    EXPECT_EQ(read_file(d.pack + "/G/Game (USA).srm"), "save");
    EXPECT_TRUE(std::filesystem::exists(d.pack + "/G/Game (USA).sfc"));
    EXPECT_TRUE(std::filesystem::exists(d.pack + "/aside/g copy.sfc"));
    EXPECT_EQ(read_file(d.pack + "/Q/Quest (USA).srm"), "quest save");
    EXPECT_TRUE(std::filesystem::exists(d.pack + "/aside/Quest.sfc"));
    EXPECT_FALSE(std::filesystem::exists(d.pack + "/aside/Quest.srm"));
    EXPECT_EQ(std::filesystem::read_symlink(d.pack + "/linked.sfc"), "../../../store/linked.sfc");
    EXPECT_NE(r.err.find(d.pack + "/linked.sfc: is a link: left where it is"), std::string::npos) << r.err;
}

// A tidy collection of a few hundred images, versions of titles, copies, saves and companions,
// killed at random moments again and again: the run that follows ends exactly as one uncut run
// ends, every name and byte.
TEST(renaming_reach, ATidyRunCutAnywhereEndsAsTheUncutRun) {
    const auto make = [](const std::string& dir) {
        const std::string games = dir + "/games";
        std::filesystem::create_directories(games + "/sub");
        std::string list = "clrmamepro ( name Many )\n";
        for (int i = 0; i < 60; ++i) {
            const std::string n = std::to_string(i), folder = i % 3 == 0 ? games + "/sub" : games;
            for (const char* region : {"USA", "Japan"}) {
                const std::string bytes = image_of("QUEST " + n + " " + region);
                list += listed("Quest " + n + " (" + region + ")", "Quest " + n + " (" + region + ").sfc", bytes);
                write_file(folder + "/q" + n + region + ".sfc", bytes);
            }
            write_file(folder + "/q" + n + "Japan.srm", "played " + n);
            write_file(folder + "/q" + n + "USA.msu", "msu " + n);
            if (i % 4 == 0) write_file(folder + "/copy " + n + ".sfc", image_of("QUEST " + n + " USA"));
        }
        write_file(dir + "/list.dat", list);
        return std::vector<std::string>{"rename",
                                        "--dat",
                                        dir + "/list.dat",
                                        "--one-per-title",
                                        "--prefer-region",
                                        "USA",
                                        "--into",
                                        "{letter}",
                                        "--set-aside",
                                        games + "/aside",
                                        "-r",
                                        "--apply",
                                        games};
    };
    fixtures::temp_dir uncut_dir, cut_dir;
    const run uncut = yakrotool(make(uncut_dir.path()));
    ASSERT_EQ(uncut.code, 0) << uncut.err;
    const auto expected = tree_of(uncut_dir / "games");
    const std::vector<std::string> tidy = make(cut_dir.path());
    std::mt19937 random(48);
    for (int cut = 0; cut < 12; ++cut)
        tool_run::cut_off_at_random(tidy, cut % 2 ? SIGKILL : SIGTERM, random, std::chrono::microseconds(60000));
    const run last = yakrotool(tidy);
    EXPECT_EQ(last.code, 0) << last.err;
    const auto ended = tree_of(cut_dir / "games");
    std::string differences;
    for (const auto& [path, bytes] : expected)
        if (!ended.count(path) || ended.at(path) != bytes) differences += "missing or changed: " + path + "\n";
    for (const auto& [path, bytes] : ended)
        if (!expected.count(path)) differences += "left over: " + path + "\n";
    EXPECT_EQ(differences, "") << last.out << last.err;
}

}  // namespace
