/*
 * Checks that ordered_parallel runs the work on several threads yet hands each result to the take
 * function in index order, on the calling thread. The take returns true to go on and false to
 * stop, and the returned parallel_end tells whether the run was whole, was stopped or failed, and
 * why. Work functions run at the same time, so what they write is atomic or a semaphore; the plain
 * vectors and flags are written by the take alone and need no lock. The last test runs in a forked
 * child, because it lowers a limit of its own process.
 */
#include "parallel/ordered_parallel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ordered_parallel, HandsEveryResultToTheCallerInOrderWhateverFinishesFirst) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const unsigned threads : {1u, 2u, 8u}) {
        // Covers no items at all, fewer items than threads, as with 1 or 7 items on 8 threads, and
        // many more items than threads.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
            std::vector<std::size_t> seen;
            bool on_the_caller = true;
            bool right_results = true;
            const parallel::parallel_end end = parallel::ordered_parallel<std::size_t>(
                count, threads, [](std::size_t i) { return i * i; },
                [&](std::size_t i, const std::size_t& result) {
                    seen.push_back(i);
                    // Squares differ from their index from 2 on, so a result handed over with the
                    // wrong index shows up. The flags gather all items into one check per run.
                    right_results = right_results && result == i * i;
                    on_the_caller = on_the_caller && std::this_thread::get_id() == caller;
                    return true;
                });
            EXPECT_TRUE(end.whole()) << threads << " threads, " << count << " items";
            std::vector<std::size_t> expected(count);
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            EXPECT_EQ(seen, expected) << threads << " threads, " << count << " items";
            EXPECT_TRUE(right_results) << threads << " threads, " << count << " items";
            EXPECT_TRUE(on_the_caller) << threads << " threads, " << count << " items";
        }
    }
}

// The first item's work waits until the second block is done, so that results surely come back
// out of order; the caller still takes them in order, and never has more work begun ahead of it
// than the plan allows.
TEST(ordered_parallel, KeepsOrderAndItsWindowWhenLaterBlocksFinishFirst) {
    constexpr std::size_t count = 5000;
    constexpr unsigned threads = 4;
    // Made from the same count and threads as the call below, so that its block size and window
    // describe that run.
    const parallel::parallel_plan plan = parallel::parallel_plan::of(count, threads);
    ASSERT_GT(plan.block, 1u);
    std::binary_semaphore second_block_done(0);
    std::atomic<bool> first_waited_for_second{false};
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> most_ahead{0};
    std::vector<std::size_t> seen;
    const parallel::parallel_end end = parallel::ordered_parallel<std::size_t>(
        count, threads,
        [&](std::size_t i) {
            // Counts the items from the first one not yet taken up to this one: with 4 taken, item
            // 10 gives 7. An item is taken only after its work, so taken cannot have passed i and
            // the subtraction does not wrap.
            const std::size_t ahead = i + 1 - taken.load();
            std::size_t most = most_ahead.load();
            // Raises the maximum without a lock. When another thread has changed it, the failed
            // exchange loads the new value into most, and the loop ends once that is not smaller
            // than ahead.
            while (ahead > most && !most_ahead.compare_exchange_weak(most, ahead)) {
            }
            // Holds back item 0, and with it every take. The time limit turns a second block that
            // never finishes into a failed check instead of a hang.
            if (i == 0) first_waited_for_second = second_block_done.try_acquire_for(30s);
            // The last item of the second block: with blocks of 64 that would be item 127.
            if (i == 2 * plan.block - 1) second_block_done.release();
            return i;
        },
        [&](std::size_t i, const std::size_t& result) {
            EXPECT_EQ(result, i);
            seen.push_back(i);
            // Set only once the item is taken, so that ahead is never measured as smaller than it
            // was.
            taken = i + 1;
            return true;
        });
    EXPECT_TRUE(end.whole());
    EXPECT_TRUE(first_waited_for_second);
    ASSERT_EQ(seen.size(), count);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(most_ahead.load(), plan.items_ahead());
}

// A failure on any side, or a take that asks to stop, ends the call with that failure (or
// stopped), after the workers have stopped; no item is taken after that one, and nothing hangs.
TEST(ordered_parallel, EndsAtTheFirstFailureOfWorkOrTakeOrAStopAndTakesNothingAfterIt) {
    // Each field holds the index at which that event happens, or none.
    struct case_ {
        const char* name;
        std::size_t throwing_work;
        std::size_t throwing_take;
        std::size_t stopping_take;
    };
    // The largest size_t: it equals no index in use, and std::min passes over it in favour of a
    // real one.
    constexpr std::size_t none = std::size_t(-1);
    for (const case_& c :
         {case_{"take at item 10", none, 10, none}, case_{"work at item 10", 10, none, none},
          case_{"work at item 70,000", 70000, none, none}, case_{"take at the last item", none, 99999, none},
          case_{"a stop at item 10", none, none, 10}}) {
        for (const unsigned threads : {1u, 4u, 16u}) {
            std::size_t last_taken = none;
            std::atomic<std::size_t> worked{0};
            const parallel::parallel_end end = parallel::ordered_parallel<std::size_t>(
                100000, threads,
                [&](std::size_t i) {
                    // The throwing item is not counted in worked, so even a run through all the
                    // other items reaches only 99,999.
                    if (i == c.throwing_work) throw std::runtime_error("work failed");
                    ++worked;
                    return i;
                },
                [&](std::size_t i, const std::size_t&) {
                    if (i == c.throwing_take) throw std::runtime_error("take failed");
                    // Comes after the throw, so a take that fails is not recorded, while the one
                    // that asks to stop is.
                    last_taken = i;
                    return i != c.stopping_take;
                });
            const std::string in = std::string(c.name) + ", " + std::to_string(threads) + " threads";
            if (c.stopping_take != none) {
                EXPECT_TRUE(end.stopped && end.failure.ok()) << in;
                EXPECT_EQ(last_taken, c.stopping_take) << in;
            } else {
                EXPECT_FALSE(end.stopped) << in;
                EXPECT_EQ(end.failure.reason(), c.throwing_take != none ? "take failed" : "work failed") << in;
                EXPECT_TRUE(last_taken == none || last_taken < std::min(c.throwing_work, c.throwing_take)) << in;
            }
            const std::size_t ended_at = std::min({c.throwing_work, c.throwing_take, c.stopping_take});
            // Checked only for the ends at item 10, where workers that stop leave most items
            // undone; with an end at 70,000 or 99,999 nearly all may rightly be finished. The
            // bound of 99,999 is what a full run would reach when one item's work throws.
            if (ended_at < 1000) {
                EXPECT_LT(worked.load(), 100000u - 1) << in << ": the workers went on";
            }
        }
    }
}

// A process that may start no more threads: the call ends with the system's error instead of
// waiting for workers that never came.
TEST(ordered_parallel, EndsWithTheErrorOfAThreadThatCannotStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process limit does not bind root, so the child gives up those rights first. The
        // group goes before the user, since after setuid it may no longer be changed. The child
        // leaves by _exit throughout, so that it does not run the exit handlers copied from the
        // test program.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // The child itself already uses up the one allowed, so creating the first worker thread
        // fails with EAGAIN.
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(4);
        const parallel::parallel_end end = parallel::ordered_parallel<std::size_t>(
            1000, 4, [](std::size_t i) { return i; }, [](std::size_t, const std::size_t&) { return true; });
        ::_exit(end.failure.error() == EAGAIN ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child exited by itself, so this has to be checked
    // before it is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no EAGAIN told; 3, 4: the limit could not be set";
}

}  // namespace
