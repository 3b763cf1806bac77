/*
 * Checks a function that runs work on several threads and hands the results to the calling thread
 * in item order. The work lambdas run on the workers, so what they share with the test is atomic,
 * whereas the take lambdas run on the caller and may use plain variables. The tests cover order,
 * the limit on work begun ahead, exceptions from either side and a thread that cannot be started.
 */
#include "parallel/ordered_parallel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <semaphore>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ordered_parallel, HandsEveryResultToTheCallerInOrderWhateverFinishesFirst) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const unsigned threads : {1u, 2u, 8u}) {
        // Covers no items at all, a single one, fewer items than the 8 threads, and many more.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
            std::vector<std::size_t> seen;
            // Plain flags suffice as long as take runs on the caller, which is the very thing this
            // one records.
            bool on_the_caller = true;
            bool right_results = true;
            parallel::ordered_parallel<std::size_t>(
                count, threads, [](std::size_t i) { return i * i; },
                [&](std::size_t i, const std::size_t& result) {
                    seen.push_back(i);
                    right_results = right_results && result == i * i;
                    on_the_caller = on_the_caller && std::this_thread::get_id() == caller;
                });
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
    const parallel::parallel_plan plan = parallel::parallel_plan::of(count, threads);
    ASSERT_GT(plan.block, 1u);
    std::binary_semaphore second_block_done(0);
    std::atomic<bool> first_waited_for_second{false};
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> most_ahead{0};
    std::vector<std::size_t> seen;
    parallel::ordered_parallel<std::size_t>(
        count, threads,
        [&](std::size_t i) {
            // Counts the items up to this one that are not yet taken: item 9 with 4 taken gives 6.
            // It cannot wrap below zero, because an item is taken only after its work, so taken is
            // at most i here.
            const std::size_t ahead = i + 1 - taken.load();
            std::size_t most = most_ahead.load();
            // Raises the maximum without a lock. A failed exchange loads the current value into
            // most, so the loop needs no body and ends once another thread has stored a value at
            // least as large.
            while (ahead > most && !most_ahead.compare_exchange_weak(most, ahead)) {
            }
            // The time limit turns a second block that never finishes into a failed check instead
            // of a hang.
            if (i == 0) first_waited_for_second = second_block_done.try_acquire_for(30s);
            // The last item of the second block: with blocks of 100 that would be item 199.
            if (i == 2 * plan.block - 1) second_block_done.release();
            return i;
        },
        [&](std::size_t i, const std::size_t& result) {
            EXPECT_EQ(result, i);
            seen.push_back(i);
            // Only the caller writes this, so a plain store is enough. It comes after the item is
            // handled, so the workers never see an item as taken too early.
            taken = i + 1;
        });
    EXPECT_TRUE(first_waited_for_second);
    ASSERT_EQ(seen.size(), count);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(most_ahead.load(), plan.items_ahead());
}

// A failure on any side ends the call with that exception, after the workers have stopped; no
// item is taken after the one that failed, and nothing hangs.
TEST(ordered_parallel, EndsWithTheFirstExceptionOfWorkOrTakeAndTakesNothingAfterIt) {
    struct case_ {
        const char* name;
        std::size_t throwing_work;
        std::size_t throwing_take;
    };
    // The largest value matches no index, so that side never throws, and std::min below picks the
    // side that does.
    constexpr std::size_t none = std::size_t(-1);
    for (const case_& c : {case_{"take at item 10", none, 10}, case_{"work at item 10", 10, none},
                           case_{"work at item 70,000", 70000, none}, case_{"take at the last item", none, 99999}}) {
        for (const unsigned threads : {1u, 4u, 16u}) {
            std::size_t last_taken = none;
            std::atomic<std::size_t> worked{0};
            try {
                parallel::ordered_parallel<std::size_t>(
                    100000, threads,
                    [&](std::size_t i) {
                        if (i == c.throwing_work) throw std::runtime_error("work failed");
                        ++worked;
                        return i;
                    },
                    [&](std::size_t i, const std::size_t&) {
                        if (i == c.throwing_take) throw std::runtime_error("take failed");
                        last_taken = i;
                    });
                ADD_FAILURE() << c.name << ", " << threads << " threads: no exception";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), c.throwing_take != none ? "take failed" : "work failed")
                    << c.name << ", " << threads << " threads";
            }
            // Exactly one side throws in each case, so this is the index of the failing item.
            const std::size_t failed_at = std::min(c.throwing_work, c.throwing_take);
            EXPECT_TRUE(last_taken == none || last_taken < failed_at) << c.name << ", " << threads << " threads";
            // Only an early failure must leave work undone. With a late one, the workers may
            // rightly have finished everything.
            if (failed_at < 1000) {
                // Workers that ran on to the end would count 100,000 when take throws, and 99,999
                // when work throws, as the throwing item is not counted. The bound catches both.
                EXPECT_LT(worked.load(), 100000u - 1) << c.name << ", " << threads << " threads: the workers went on";
            }
        }
    }
}

// A process that may start no more threads: the call ends with the system's error instead of
// waiting for workers that never came.
TEST(ordered_parallel, EndsWithTheErrorOfAThreadThatCannotStart) {
    // The limit would hamper the whole test process, so it is set in a child, which reports by its
    // exit code. It leaves through _exit so as not to run the exit handlers or flush the buffers
    // copied from the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root is not held by this limit, so the child gives up its rights first. The group must
        // change before the user, because afterwards the right to change it is gone.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // The running process already uses up the one that is allowed.
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(4);
        try {
            parallel::ordered_parallel<std::size_t>(
                1000, 4, [](std::size_t i) { return i; }, [](std::size_t, const std::size_t&) {});
        } catch (const std::system_error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code read below has a meaning only if the child ended by itself and not by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no exception; 3, 4: the limit could not be set";
}

}  // namespace
