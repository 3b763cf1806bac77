/*
 * Runs a list job on real files in a temporary folder and follows it from the test's thread. The
 * job speaks through callbacks, which store what was told and then release a semaphore that the
 * test waits on before it looks. A told unreadable file holds the job until answered() is called,
 * and stop() ends it from the reading as well as from that wait. Waits for an event that is due
 * are bounded at 60 seconds, so a silent job fails an assertion.
 */
#include "report/list_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <utility>
#include <vector>

#include "report/rom_list.h"
#include "support/fixtures.h"

namespace {

using fixtures::rom_image;
using namespace std::chrono_literals;

// What a job told its listener, kept for the test's thread, which waits for it with a bound.
struct heard_job {
    // Guards `unreadable` alone; `outcome` is handed over by the `ended` semaphore instead.
    std::mutex guard;
    std::vector<std::string> unreadable;
    std::optional<report::list_outcome> outcome;
    std::counting_semaphore<> told{0};
    std::binary_semaphore ended{0};

    // The callbacks hold `this`, so a heard_job must outlive its job. The tests declare it first,
    // which destroys it last.
    report::list_job::listener listener() {
        report::list_job::listener heard;
        heard.unreadable = [this](const std::string& path, const platform::Status&) {
            {
                const std::lock_guard lock(guard);
                unreadable.push_back(std::filesystem::path(path).filename());
            }
            // Released after the name is stored, so a test that wakes finds it there.
            told.release();
        };
        heard.ended = [this](const report::list_outcome& how) {
            // Set before the release: whoever acquires `ended` then sees the outcome without a
            // lock.
            outcome = how;
            ended.release();
        };
        return heard;
    }
};

// A folder of games, and the first `unreadable` of its entries folders that cannot be read as games.
struct games_folder {
    fixtures::temp_dir dir;
    std::vector<std::string> entries;

    // The unreadable entries come first, so a job that goes in order meets them before the games.
    // They are directories with a game's name. The old list lies beside the games folder, for the
    // tests that check it survives.
    games_folder(int games, int unreadable) {
        std::filesystem::create_directory(dir / "games");
        for (int i = 0; i < unreadable; ++i) {
            entries.push_back("bad" + std::to_string(i) + ".smc");
            std::filesystem::create_directory(dir / ("games/" + entries.back()));
        }
        for (int i = 0; i < games; ++i) {
            entries.push_back("game" + std::to_string(1000 + i) + ".smc");
            rom_image{}.writeto(dir / ("games/" + entries.back()));
        }
        fixtures::write_file(dir / "list.txt", "old\r\n");
    }
    std::string games() const { return dir / "games"; }
    std::string list() const { return dir / "list.txt"; }
};

}  // namespace

TEST(list_job, WritesTheListOnItsOwnThreadAndTellsHowItEnded) {
    games_folder folder(20, 0);
    heard_job heard;
    report::list_job job(folder.list(), folder.games(), folder.entries, heard.listener());
    ASSERT_TRUE(heard.ended.try_acquire_for(60s));
    EXPECT_TRUE(heard.outcome->written);
    EXPECT_FALSE(heard.outcome->stopped);
    EXPECT_EQ(heard.outcome->untold_unreadable, 0u);
    EXPECT_EQ(fixtures::read_file(folder.list()), report::rom_list(folder.games(), folder.entries));
}

// Each of the first unreadable files waits for its answer, as a message box on one thread would;
// the rest are only counted.
TEST(list_job, WaitsForEachUnreadableFileToldAndCountsTheRest) {
    // Two more than the job tells one by one: with a limit of five, as the names below show, seven
    // folders are made and two are left to the count.
    const std::size_t unreadable = report::list_job::told_unreadable + 2;
    games_folder folder(3, static_cast<int>(unreadable));
    heard_job heard;
    report::list_job job(folder.list(), folder.games(), folder.entries, heard.listener());
    for (std::size_t i = 0; i < report::list_job::told_unreadable; ++i) {
        ASSERT_TRUE(heard.told.try_acquire_for(60s));
        // This wait is meant to run out: a second file told within it would mean that the job had
        // not waited.
        EXPECT_FALSE(heard.told.try_acquire_for(50ms)) << "the job went on before its answer";
        EXPECT_FALSE(heard.ended.try_acquire()) << "the job ended before its answer";
        job.answered();
    }
    ASSERT_TRUE(heard.ended.try_acquire_for(60s));
    EXPECT_EQ(heard.unreadable, (std::vector<std::string>{"bad0.smc", "bad1.smc", "bad2.smc", "bad3.smc", "bad4.smc"}));
    EXPECT_EQ(heard.outcome->untold_unreadable, 2u);
    EXPECT_TRUE(heard.outcome->written);
}

// A stop ends the list after the file in hand, whether the job reads or waits for an answer, and
// the old list stays.
TEST(list_job, AStopEndsItAndLeavesTheOldList) {
    for (const bool while_waiting : {false, true}) {
        SCOPED_TRACE(while_waiting ? "waiting for an answer" : "reading");
        games_folder folder(200, while_waiting ? 1 : 0);
        heard_job heard;
        std::binary_semaphore reading{0}, go_on{0};
        report::list_job::listener listener = heard.listener();
        // Holds the job after its first file until the test lets it go on, so that the stop surely
        // comes while files remain. The exchange gives true just once; later calls return at once.
        listener.after_each_file = [&, first = true]() mutable {
            if (!std::exchange(first, false)) return;
            reading.release();
            (void)go_on.try_acquire_for(60s);
        };
        report::list_job job(folder.list(), folder.games(), folder.entries, std::move(listener));
        ASSERT_TRUE(while_waiting ? heard.told.try_acquire_for(60s) : reading.try_acquire_for(60s));
        // The stop is asked for before the job is let go, so the job finds it as soon as it
        // resumes.
        job.stop();
        go_on.release();
        ASSERT_TRUE(heard.ended.try_acquire_for(60s));
        EXPECT_TRUE(heard.outcome->stopped);
        // A stop does not count as a failed write: `written` is true though the file still holds
        // the old text.
        EXPECT_TRUE(heard.outcome->written);
        EXPECT_EQ(fixtures::read_file(folder.list()), "old\r\n");
    }
}
