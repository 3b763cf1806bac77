// A collection made tidy: one game per title, kinds left out, letter folders and leftovers set
// aside, and answers that hold whatever the order of the lists.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "archive/hand_built_archives.h"
#include "support/dump_lists.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::rom_image;
using tool_run::run;
using tool_run::yakrotool;

using dump_lists::image_of;
using dump_lists::listed;

// Every file below a folder, by its path inside it: its bytes.
std::map<std::string, std::string> files_below(const std::string& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[std::filesystem::relative(entry.path(), folder).string()] = fixtures::read_file(entry.path());
    return found;
}

// A folder as collectors have them: three versions of one title (one a beta) with the saved game
// and MSU-1 data of one, two copies of another game, an image no list names, notes and a save no
// image claims; and a list that names a game the folder has not.
struct shelf {
    fixtures::temp_dir dir;
    std::string games = dir / "games";
    shelf() {
        std::filesystem::create_directory(games);
        fixtures::write_file(games + "/alpha_us.sfc", image_of("ALPHA US"));
        fixtures::write_file(games + "/ALPHA_US.SRM", std::string(8192, 's'));
        fixtures::write_file(games + "/alpha_us.msu", "msu data");
        fixtures::write_file(games + "/alpha_jp.sfc", image_of("ALPHA JP"));
        fixtures::write_file(games + "/alpha_beta.sfc", image_of("ALPHA BETA"));
        fixtures::write_file(games + "/beta_quest.smc", image_of("BETA QUEST"));
        fixtures::write_file(games + "/bq copy.smc", image_of("BETA QUEST"));
        fixtures::write_file(games + "/unknown.sfc", image_of("UNKNOWN"));
        fixtures::write_file(games + "/notes.txt", "my notes");
        fixtures::write_file(games + "/orphan.srm", "no image's");
        fixtures::write_file(dir / "list.dat",
                             "clrmamepro ( name Small )\n" +
                                 listed("Alpha (Japan)", "Alpha (Japan).sfc", image_of("ALPHA JP")) +
                                 listed("Alpha (USA) (Beta)", "Alpha (USA) (Beta).sfc", image_of("ALPHA BETA")) +
                                 listed("Alpha (USA)", "Alpha (USA).sfc", image_of("ALPHA US")) +
                                 listed("Beta Quest (Germany)", "Beta Quest (Germany).sfc", image_of("BETA QUEST")) +
                                 listed("Gamma (Japan)", "Gamma (Japan).sfc", image_of("GAMMA JP")) +
                                 listed("Gamma (Europe)", "Gamma (Europe).sfc", image_of("GAMMA EU")));
    }

    std::map<std::string, std::string> files() const { return files_below(games); }
};

// The files found are those expected with their bytes; a failure names files, not bytes.
void expect_same_files(const std::map<std::string, std::string>& found,
                       const std::map<std::string, std::string>& expected) {
    for (const auto& [path, bytes] : expected) {
        const auto at = found.find(path);
        if (at == found.end())
            ADD_FAILURE() << path << " is missing";
        else
            EXPECT_TRUE(at->second == bytes) << path << " does not hold its bytes";
    }
    for (const auto& [path, bytes] : found)
        if (!expected.count(path)) ADD_FAILURE() << path << " is left over";
}

std::vector<std::string> sorted_bytes(const std::map<std::string, std::string>& files) {
    std::vector<std::string> bytes;
    for (const auto& [path, content] : files) bytes.push_back(content);
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

// What a folder still wants of a list: for each title no version of which is here, the one its
// preferences keep; betas are neither counted nor wanted.
TEST(one_per_title, TheWantListOfAFolderNamesTheKeptGameOfEachTitleMissing) {
    shelf s;
    const run r = yakrotool({"verify", "--dat", s.dir / "list.dat", "--one-per-title", "--prefer-region", "EUR,USA",
                             "--exclude", "beta", "--missing", s.games});
    EXPECT_NE(r.out.find("missing\tSmall\tGamma (Europe)\tGamma (Europe).sfc\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing\tSmall\tGamma (Japan)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing\tSmall\tAlpha"), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.starts_with("Small: have 2 of 3 titles; ")) << r.err;
    const run json = yakrotool({"verify", "--json", "--dat", s.dir / "list.dat", "--one-per-title", s.games});
    EXPECT_NE(json.out.find("\"have\":2,\"titles\":3,"), std::string::npos) << json.out;
    // A preference needs one game per title, and a word no rule knows is a usage error.
    EXPECT_EQ(yakrotool({"verify", "--dat", s.dir / "list.dat", "--prefer-region", "USA", s.games}).code, 2);
    const run misspelt = yakrotool({"verify", "--dat", s.dir / "list.dat", "--exclude", "betas", s.games});
    EXPECT_EQ(misspelt.code, 2);
    EXPECT_TRUE(misspelt.err.starts_with("yakrotool: --exclude: 'betas' is no kind of game")) << misspelt.err;
}

// A clone list joins titles that names keep apart; one that is no clone list is told and stops
// the run, and one without --one-per-title is a usage error.
TEST(one_per_title, ACloneListJoinsTitlesAndABadOneIsTold) {
    shelf s;
    fixtures::write_file(s.dir / "clones.json",
                         R"({"variants": [{"group": "Alpha", "titles": [{"searchTerm": "Alpha"},)"
                         R"( {"searchTerm": "Gamma", "priority": 5}]}]})");
    const run joined = yakrotool({"verify", "--dat", s.dir / "list.dat", "--one-per-title", "--clone-list",
                                  s.dir / "clones.json", "--missing", s.games});
    EXPECT_TRUE(joined.err.starts_with("Small: have 2 of 2 titles; ")) << joined.err;
    EXPECT_EQ(joined.out.find("missing	Small	Gamma"), std::string::npos) << joined.out;
    fixtures::write_file(s.dir / "bad.json", R"({"variants": {}})");
    const run bad = yakrotool(
        {"verify", "--dat", s.dir / "list.dat", "--one-per-title", "--clone-list", s.dir / "bad.json", s.games});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.err, "yakrotool: " + s.dir / "bad.json: not a clone list: it has no list of variants\n");
    EXPECT_EQ(bad.out, "");
    const run alone =
        yakrotool({"rename", "--dat", s.dir / "list.dat", "--clone-list", s.dir / "clones.json", s.games});
    EXPECT_EQ(alone.code, 2);
    EXPECT_TRUE(alone.err.starts_with("yakrotool: --clone-list needs --one-per-title")) << alone.err;
}

// The dry run tells every move and its counts and changes nothing; --apply sorts the kept games
// into letter folders with their saves and companions and sets the rest aside; nothing is lost,
// and a second run finds nothing to do.
TEST(one_per_title, AFolderMadeTidyLosesNoByteAndARerunChangesNothing) {
    shelf s;
    const std::map<std::string, std::string> before = s.files();
    // The folder set aside is named with a separator after it, as completion types it.
    const std::vector<std::string> tidy{
        "rename", "--dat",       s.dir / "list.dat",  "--one-per-title", "--prefer-region", "USA", "--exclude",
        "beta",   "--set-aside", s.games + "/aside/", "--into",          "{letter}",        "-r",  s.games};
    const run dry = yakrotool(tidy);
    EXPECT_EQ(dry.code, 0) << dry.err;
    EXPECT_TRUE(dry.err.ends_with("dry run: would rename 2, would set aside 4, refused 0\n")) << dry.err;
    EXPECT_NE(dry.out.find(s.games + "/ALPHA_US.SRM\t" + s.games + "/A/Alpha (USA).srm\n"), std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find(s.games + "/bq copy.smc\t" + s.games + "/aside/bq copy.smc\n"), std::string::npos)
        << dry.out;
    expect_same_files(s.files(), before);

    std::vector<std::string> apply = tidy;
    apply.emplace_back("--apply");
    const run done = yakrotool(apply);
    EXPECT_EQ(done.code, 0) << done.err;
    EXPECT_TRUE(done.err.ends_with("renamed 2, set aside 4, refused 0\n")) << done.err;
    std::map<std::string, std::string> after = s.files();
    const std::map<std::string, std::string> expected{
        {"A/Alpha (USA).sfc", image_of("ALPHA US")},
        {"A/Alpha (USA).srm", std::string(8192, 's')},
        {"A/Alpha (USA).msu", "msu data"},
        {"B/Beta Quest (Germany).sfc", image_of("BETA QUEST")},
        {"aside/alpha_jp.sfc", image_of("ALPHA JP")},
        {"aside/alpha_beta.sfc", image_of("ALPHA BETA")},
        {"aside/bq copy.smc", image_of("BETA QUEST")},
        {"aside/unknown.sfc", image_of("UNKNOWN")},
        {"notes.txt", "my notes"},
        {"orphan.srm", "no image's"},
    };
    expect_same_files(after, expected);
    EXPECT_TRUE(sorted_bytes(after) == sorted_bytes(before)) << "a file's bytes were lost or changed";

    const run again = yakrotool(apply);
    EXPECT_EQ(again.out, "");
    EXPECT_TRUE(again.err.ends_with("renamed 0, set aside 0, refused 0\n")) << again.err;
    expect_same_files(s.files(), expected);
}

// Without --set-aside the leftovers are told, each with why, and stay; a folder pattern with a
// token it does not know is a usage error.
// The folders a tidy run empties go, deepest first, and a folder left holding only such folders
// with them; the folder given, a folder empty before and a folder that keeps a file stay. The dry
// run says which would go.
TEST(one_per_title, ATidyRunLeavesNoFolderItEmptied) {
    shelf s;
    const std::string deep = s.games + "/in/deeper", kept = s.games + "/kept", empty = s.games + "/was empty";
    for (const std::string& folder : {deep, kept, empty}) std::filesystem::create_directories(folder);
    std::filesystem::rename(s.games + "/alpha_us.sfc", deep + "/alpha_us.sfc");
    std::filesystem::rename(s.games + "/ALPHA_US.SRM", deep + "/ALPHA_US.SRM");
    std::filesystem::rename(s.games + "/alpha_us.msu", deep + "/alpha_us.msu");
    std::filesystem::rename(s.games + "/beta_quest.smc", kept + "/beta_quest.smc");
    fixtures::write_file(kept + "/readme.txt", "stays");
    const std::vector<std::string> tidy{
        "rename", "--dat",       s.dir / "list.dat", "--one-per-title", "--prefer-region", "USA", "--exclude",
        "beta",   "--set-aside", s.games + "/aside", "--into",          "{letter}",        "-r",  s.games};
    const run dry = yakrotool(tidy);
    EXPECT_NE(dry.err.find("yakrotool: " + deep + ": would be left empty; would be removed\n" +
                           "yakrotool: " + s.games + "/in: would be left empty; would be removed\n"),
              std::string::npos)
        << dry.err;
    EXPECT_TRUE(std::filesystem::exists(deep));
    std::vector<std::string> apply = tidy;
    apply.emplace_back("--apply");
    const run done = yakrotool(apply);
    EXPECT_EQ(done.code, 0) << done.err;
    EXPECT_NE(done.err.find("yakrotool: " + deep + ": left empty; removed\n"), std::string::npos) << done.err;
    EXPECT_FALSE(std::filesystem::exists(s.games + "/in"));
    EXPECT_TRUE(std::filesystem::exists(s.games + "/A/Alpha (USA).srm"));
    EXPECT_TRUE(std::filesystem::exists(kept + "/readme.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(empty));
    EXPECT_TRUE(std::filesystem::is_directory(s.games));
    EXPECT_EQ(done.err.find(kept + ": left empty"), std::string::npos) << done.err;
}

TEST(one_per_title, LeftoversAreToldAndLeftWithoutSetAside) {
    shelf s;
    const run r = yakrotool({"rename", "--apply", "--dat", s.dir / "list.dat", "--one-per-title", "--prefer-region",
                             "USA", "--exclude", "beta", s.games});
    EXPECT_NE(r.err.find("yakrotool: " + s.games + "/alpha_jp.sfc: Alpha (Japan) is not kept: " + s.games +
                         "/alpha_us.sfc (Alpha (USA)) is kept for its title; left as it is\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("yakrotool: " + s.games +
                         "/alpha_beta.sfc: Alpha (USA) (Beta) is of a kind that --exclude "
                         "leaves out; left as it is\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("yakrotool: " + s.games + "/bq copy.smc: another copy of Beta Quest (Germany), which " +
                         s.games + "/beta_quest.smc is; left as it is\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.err.ends_with("renamed 2, set aside 0, refused 0\n")) << r.err;
    EXPECT_EQ(fixtures::read_file(s.games + "/alpha_jp.sfc"), image_of("ALPHA JP"));
    EXPECT_EQ(fixtures::read_file(s.games + "/Alpha (USA).srm"), std::string(8192, 's'));
    // A folder set aside is not read again: it cannot hold the folder to be read.
    const run holds = yakrotool({"rename", "--dat", s.dir / "list.dat", "--set-aside", s.dir.path(), s.games});
    EXPECT_EQ(holds.code, 2);
    EXPECT_TRUE(holds.err.starts_with("yakrotool: --set-aside " + s.dir.path() + " holds " + s.games)) << holds.err;
    const run pattern = yakrotool({"rename", "--dat", s.dir / "list.dat", "--into", "{year}", s.games});
    EXPECT_EQ(pattern.code, 2);
    EXPECT_EQ(pattern.err,
              "yakrotool: --into: '{year}' holds a token other than {letter}, {region} and {list} (try 'yakrotool "
              "rename --help')\n");
}

// A headered image that one list names as its file is (header included) and another by the
// image inside counts in both, in either order, and rename gives it the name of the list that
// knows the file as it is.
TEST(one_per_title, AHeaderedListCountsAndNamesTheFileInEitherOrder) {
    fixtures::temp_dir dir;
    const std::string image = image_of("THIRD"), file = std::string(512, '\x01') + image;
    fixtures::write_file(dir / "third.smc", file);
    fixtures::write_file(dir / "headered.dat",
                         "clrmamepro ( name Headered )\n" + listed("Third (World)", "Third (World).smc", file));
    fixtures::write_file(dir / "plain.dat",
                         "clrmamepro ( name Plain )\n" + listed("Third (World)", "Third (World).sfc", image));
    for (const bool headered_first : {true, false}) {
        const std::string first = dir / (headered_first ? "headered.dat" : "plain.dat"),
                          second = dir / (headered_first ? "plain.dat" : "headered.dat");
        const run verify = yakrotool({"verify", "--dat", first, "--dat", second, dir / "third.smc"});
        EXPECT_NE(verify.err.find("Headered: have 1 of 1 games; 1 verified, 1 of them under another name"),
                  std::string::npos)
            << verify.err;
        EXPECT_NE(verify.err.find("Plain: have 1 of 1 games; 1 verified, 1 of them under another name"),
                  std::string::npos)
            << verify.err;
        const run rename = yakrotool({"rename", "--dat", first, "--dat", second, dir.path()});
        EXPECT_EQ(rename.out, dir / "third.smc\t" + dir / "Third (World).smc\n") << headered_first;
        EXPECT_EQ(rename.code, 0) << rename.err;
    }
}

// Nothing in a folder is passed over without a word: the subfolders a run without --recursive
// leaves unread are told in one line and counted, and the report has a row for every file, each
// once, with what it is.
TEST(one_per_title, TheReportHasARowForEveryFileAndUnreadSubfoldersAreTold) {
    shelf s;
    fixtures::write_file(s.games + "/beta_quest.srm", "too short");
    std::filesystem::create_directories(s.games + "/sub/deeper");
    std::filesystem::create_directory(s.games + "/sub2");
    std::filesystem::create_symlink(s.games + "/gone.sfc", s.games + "/x.sfc");
    const run r = yakrotool({"verify", "--dat", s.dir / "list.dat", "--one-per-title", "--prefer-region", "USA",
                             "--exclude", "beta", "--report", s.dir / "report.csv", s.games});
    EXPECT_EQ(r.code, 2);  // the link that leads nowhere cannot be read
    EXPECT_NE(r.err.find("yakrotool: " + s.games + "/sub: one of 2 subdirectories not read; --recursive reads them\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.err.ends_with(", companions 1, subdirectories not read 2\n")) << r.err;
    std::map<std::string, std::vector<std::string>> statuses;  // file: its rows' statuses
    std::istringstream csv(fixtures::read_file(s.dir / "report.csv"));
    std::string row;
    std::getline(csv, row);
    std::vector<std::string> games;
    while (std::getline(csv, row)) {
        row.pop_back();  // CR
        const auto file_at = row.rfind(','), status_at = row.rfind(',', file_at - 1);
        const std::string file = row.substr(file_at + 1), status = row.substr(status_at + 1, file_at - status_at - 1);
        if (file.empty())
            games.push_back(status + " " + row.substr(0, row.find(',', 6)));
        else
            statuses[file.substr(s.games.size() + 1)].push_back(status);
    }
    const std::map<std::string, std::vector<std::string>> expected{
        {"alpha_us.sfc", {"found"}},
        {"ALPHA_US.SRM", {"companion"}},
        {"alpha_us.msu", {"companion"}},
        {"alpha_jp.sfc", {"not kept"}},
        {"alpha_beta.sfc", {"excluded"}},
        {"beta_quest.smc", {"found"}},
        {"beta_quest.srm", {"save size differs"}},
        {"bq copy.smc", {"duplicate"}},
        {"unknown.sfc", {"unused"}},
        {"notes.txt", {"not an image"}},
        {"orphan.srm", {"orphaned save"}},
        {"x.sfc", {"bad"}},
    };
    EXPECT_EQ(statuses, expected);
    // Of the titles still wanted, the kept game alone.
    EXPECT_EQ(games, std::vector<std::string>{"missing Small,Gamma (Japan)"});
}

// Games with saved games and MSU-1 data, every other one named by the list: a tidy run sorts
// those into letter folders and sets the others aside, each with its followers.
struct many_games {
    fixtures::temp_dir dir;
    std::string games = dir / "games";
    std::size_t count;
    explicit many_games(std::size_t n) : count(n) {
        std::filesystem::create_directory(games);
        std::string list = "clrmamepro ( name Many )\n";
        for (std::size_t i = 0; i < count; ++i) {
            const std::string number = std::to_string(i);
            fixtures::write_file(games + "/game" + number + ".sfc", image(i));
            fixtures::write_file(games + "/GAME" + number + ".SRM", "save " + number);
            fixtures::write_file(games + "/game" + number + ".msu", "msu " + number);
            if (i % 2 == 0) list += listed("Game " + number + " (World)", "Game " + number + " (World).sfc", image(i));
        }
        fixtures::write_file(dir / "list.dat", list);
    }
    static std::string image(std::size_t i) { return image_of("GAME " + std::to_string(i)); }

    std::vector<std::string> tidy() const {
        return {"rename",         "--apply", "--dat", dir / "list.dat", "--into", "{letter}", "--set-aside",
                games + "/aside", "-r",      games};
    }

    // Every file where a finished run puts it, with its bytes, and nothing else: no journal and no
    // temporary file left.
    std::map<std::string, std::string> finished() const {
        std::map<std::string, std::string> expected;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string number = std::to_string(i);
            const bool listed = i % 2 == 0;
            const std::string stem = listed ? "G/Game " + number + " (World)" : "aside/game" + number;
            expected[stem + ".sfc"] = image(i);
            expected[listed ? stem + ".srm" : "aside/GAME" + number + ".SRM"] = "save " + number;
            expected[stem + ".msu"] = "msu " + number;
        }
        return expected;
    }

    std::map<std::string, std::string> files() const { return files_below(games); }
};

// Killed at random moments, by SIGKILL (nothing can clean up) or SIGTERM, a tidy run leaves what
// the next finishes: no image loses its saved game or companion, and no byte is lost.
TEST(one_per_title, ATidyRunKilledAtRandomMomentsIsFinishedByTheNext) {
    std::mt19937 random(20270103);
    for (const int signal_number : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal_number == SIGKILL ? "SIGKILL" : "SIGTERM");
        many_games g(200);
        for (int cut = 0; cut < 6; ++cut) {
            tool_run::cut_off_at_random(g.tidy(), signal_number, random, std::chrono::microseconds(100000));
        }
        const run last = yakrotool(g.tidy());
        EXPECT_EQ(last.code, 0) << last.err;
        expect_same_files(g.files(), g.finished());
    }
}

// The state a run cut off between an image's move and its saved game's leaves: a dry run tells
// the move still to make and makes none; the next run makes it.
TEST(one_per_title, ASavedGameLeftBehindByARunCutOffFollowsItsImage) {
    many_games g(1);
    std::filesystem::create_directory(g.games + "/G");
    std::filesystem::rename(g.games + "/game0.sfc", g.games + "/G/Game 0 (World).sfc");
    std::string journal = "yakrotool renaming journal 2\n";
    for (const char* path : {"game0.sfc", "G/Game 0 (World).sfc", "GAME0.SRM", "G/Game 0 (World).srm", "game0.msu",
                             "G/Game 0 (World).msu"})
        journal += std::string(path) + '\0';
    fixtures::write_file(g.games + "/.yakrotool-renaming", journal);
    std::vector<std::string> dry = g.tidy();
    dry.erase(dry.begin() + 1);
    const run told = yakrotool(dry);
    EXPECT_EQ(told.out, g.games + "/GAME0.SRM\t" + g.games + "/G/Game 0 (World).srm\n" + g.games + "/game0.msu\t" +
                            g.games + "/G/Game 0 (World).msu\n");
    EXPECT_TRUE(std::filesystem::exists(g.games + "/GAME0.SRM"));
    const run finished = yakrotool(g.tidy());
    EXPECT_EQ(finished.code, 0) << finished.err;
    expect_same_files(g.files(), g.finished());
}

}  // namespace
