#include "renaming/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/hand_built_archives.h"
#include "platform/directory_lock.h"
#include "renaming/journal.h"
#include "support/fixtures.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using moves = std::vector<std::pair<std::string, std::string>>;
using lines = std::vector<std::string>;

// What a run told its listener, each in the order told.
struct heard {
    moves moved;
    lines told;  // PATH: TEXT
    std::size_t last_progress = 0, total = 0;

    renaming::listener listener() {
        return {[this](std::size_t read, std::size_t of) { last_progress = read, total = of; },
                [this](const std::string& from, const std::string& to) { moved.emplace_back(from, to); },
                [this](const std::string& path, const std::string& text) { told.push_back(path + ": " + text); }};
    }
};

// A folder made by the test: Alpha under another name with its saved game, a second copy of it in
// a folder of its own, and an image no list names; the list knows Alpha as "Alpha (E).smc".
struct made_folder {
    fixtures::temp_dir dir;
    dat::dat_list dats;
    std::string games = dir / "games";
    made_folder() {
        std::filesystem::create_directories(dir / "games/copies");
        const std::string alpha = rom_image{.title = "ALPHA"}.bytes();
        write_file(dir / "games/alpha.smc", alpha);
        write_file(dir / "games/ALPHA.SRM", "save");
        write_file(dir / "games/copies/again.smc", alpha);
        rom_image{.title = "NOBODY"}.writeto(dir / "games/nobody.smc");
        write_file(dir / "list.dat", "game ( name \"Alpha (E)\" rom ( name \"Alpha (E).smc\" size " +
                                         std::to_string(alpha.size()) + " crc " + hand_built::crc32_hex(alpha) +
                                         " ) )\n");
        EXPECT_TRUE(dats.add_file(dir / "list.dat"));
    }
    renaming::run_options options(bool apply) const {
        renaming::run_options given;
        given.operands = {games};
        given.recursive = true;
        given.apply = apply;
        given.set_aside = dir / "aside";
        return given;
    }
    renaming::run_result run(const renaming::run_options& given, heard& h) const {
        const collection::game_titles titles(dats, {});
        return renaming::run(given, dats, titles, h.listener());
    }
};

// The whole plan is told as a dry run tells it, and nothing moves; an applied run tells the
// same moves as it makes them, sets the copy and the image no list names aside, the copy with its
// folder, and removes the folder it emptied and its journal.
TEST(renaming_run, ADryRunTellsThePlanAndAnAppliedRunMakesIt) {
    made_folder c;
    const moves plan{{c.games + "/alpha.smc", c.games + "/Alpha (E).smc"},
                     {c.games + "/ALPHA.SRM", c.games + "/Alpha (E).srm"},
                     {c.games + "/nobody.smc", c.dir / "aside/nobody.smc"},
                     {c.games + "/copies/again.smc", c.dir / "aside/copies/again.smc"}};
    heard dry;
    const renaming::run_result planned = c.run(c.options(false), dry);
    EXPECT_TRUE(planned.failure);
    EXPECT_EQ(dry.moved, plan);
    EXPECT_EQ(dry.told, lines{c.games + "/copies: would be left empty; would be removed"});
    EXPECT_EQ(dry.last_progress, 3u);
    EXPECT_EQ(dry.total, 3u);
    EXPECT_EQ(renaming::summary_line(planned.counts, false), "dry run: would rename 1, would set aside 2, refused 0");
    EXPECT_EQ(read_file(c.games + "/alpha.smc"), rom_image{.title = "ALPHA"}.bytes());

    heard applied;
    const renaming::run_result made = c.run(c.options(true), applied);
    EXPECT_EQ(applied.moved, plan);
    EXPECT_EQ(applied.told, lines{c.games + "/copies: left empty; removed"});
    EXPECT_EQ(made.counts.result, renaming::outcome::done);
    EXPECT_EQ(read_file(c.games + "/Alpha (E).srm"), "save");
    EXPECT_TRUE(std::filesystem::exists(c.dir / "aside/copies/again.smc"));
    EXPECT_FALSE(std::filesystem::exists(c.games + "/copies"));
    EXPECT_FALSE(std::filesystem::exists(renaming::journal_path(c.games)));
}

// A journal that names a file outside the folders given is not the run's: it is told, nothing
// moves, and the run is trouble; a folder another run writes in is refused before anything is read.
TEST(renaming_run, AForeignJournalOrAFolderInUseStopsTheRunWithNothingMoved) {
    made_folder c;
    ASSERT_TRUE(renaming::write_journal(c.games, {{"../list.dat", "taken.dat"}}));
    heard stray;
    const renaming::run_result stopped = c.run(c.options(true), stray);
    EXPECT_TRUE(stray.moved.empty());
    ASSERT_EQ(stray.told.size(), 1u);
    EXPECT_EQ(stray.told[0], renaming::journal_path(c.games) +
                                 ": lists a move out of the folders this run was given (../list.dat to taken.dat): "
                                 "not this program's record; left as it is, and nothing renamed");
    EXPECT_EQ(stopped.counts.result, renaming::outcome::trouble);
    EXPECT_TRUE(std::filesystem::exists(c.games + "/alpha.smc"));
    ASSERT_TRUE(renaming::remove_journal(c.games));

    platform::directory_locks other_run;
    ASSERT_TRUE(other_run.lock({c.games}));
    heard busy;
    const renaming::run_result refused = c.run(c.options(true), busy);
    EXPECT_FALSE(refused.failure);
    EXPECT_TRUE(busy.moved.empty() && busy.told.empty());
    EXPECT_TRUE(std::filesystem::exists(c.games + "/alpha.smc"));
}

}  // namespace
