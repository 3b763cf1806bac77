#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/status.h"

namespace parallel {

// How ordered_parallel shares out count items among threads: workers claim blocks of items, so
// that the threads meet once a block rather than once an item, and at most window blocks are
// claimed ahead of the one the caller waits for. The window is wide, so that a reader the
// scheduler sets aside in the middle of a block does not hold up the others.
struct parallel_plan {
    std::size_t block;
    std::size_t window;

    static parallel_plan of(std::size_t count, unsigned threads) {
        return {std::clamp<std::size_t>(count / (std::size_t{threads} * 8), 1, 64), std::size_t{threads} * 8};
    }
    // The most items whose work may have begun and whose result the caller has not taken.
    std::size_t items_ahead() const { return (window + 1) * block; }
};

// How a call of ordered_parallel ended: every item taken, stopped by take, or failed.
struct parallel_end {
    bool stopped = false;
    platform::Status failure;  // the first exception of work, of take or of starting a thread
    bool whole() const { return !stopped && failure.ok(); }
};

// Many reads in flight, results in order: work(i) runs on worker threads for each i of
// [0, count), a bounded number of items ahead of the caller, and take(i, result) runs on the
// calling thread in the order of i, returning whether to go on. The caller thus sees exactly what
// one reader would have given it; only the waiting for the files overlaps. With one thread, or
// one item, everything runs on the calling thread.
//
// A take that returns false, or the first exception from work, from take or from starting a
// thread, ends the call once every worker has stopped and been joined; no item is taken after it.
template <typename Result, typename Work, typename Take>
[[nodiscard]] parallel_end ordered_parallel(std::size_t count, unsigned threads, Work work, Take take) {
    parallel_end end;
    if (threads <= 1 || count < 2) {
        try {
            for (std::size_t i = 0; i < count && !end.stopped; ++i) {
                Result result = work(i);
                end.stopped = !take(i, result);
            }
        } catch (...) {
            end.failure = platform::Status::from_exception(std::current_exception());
        }
        return end;
    }
    const parallel_plan plan = parallel_plan::of(count, threads);
    const std::size_t blocks = (count + plan.block - 1) / plan.block;
    std::vector<std::optional<std::vector<Result>>> ready_blocks(plan.window);
    std::mutex guard;
    std::condition_variable ready, room;
    std::size_t next = 0, taken = 0;
    std::exception_ptr failure;
    bool stopped = false;

    // Under the lock: keeps the first failure and stops every claim and every wait.
    const auto fail = [&](std::exception_ptr error) {
        if (!failure) failure = std::move(error);
        next = blocks;
    };
    const auto fail_and_wake = [&](std::exception_ptr error) {
        {
            const std::lock_guard lock(guard);
            fail(std::move(error));
        }
        ready.notify_all();
        room.notify_all();
    };

    const auto worker = [&] {
        for (;;) {
            std::size_t b = 0;
            {
                std::unique_lock lock(guard);
                room.wait(lock, [&] { return next >= blocks || next < taken + plan.window; });
                if (next >= blocks) return;
                b = next++;
            }
            try {
                std::vector<Result> results;
                results.reserve(plan.block);
                for (std::size_t i = b * plan.block; i < std::min(count, (b + 1) * plan.block); ++i)
                    results.push_back(work(i));
                {
                    const std::lock_guard lock(guard);
                    ready_blocks[b % plan.window] = std::move(results);
                }
                ready.notify_one();
            } catch (...) {
                fail_and_wake(std::current_exception());
                return;
            }
        }
    };

    std::vector<std::thread> pool;
    try {
        pool.reserve(std::min<std::size_t>(threads, blocks));
        for (unsigned t = 0; t < threads && t < blocks; ++t) pool.emplace_back(worker);
    } catch (...) {
        fail_and_wake(std::current_exception());
    }

    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<Result> results;
        {
            std::unique_lock lock(guard);
            ready.wait(lock, [&] { return failure || ready_blocks[b % plan.window].has_value(); });
            if (failure) break;
            results = std::move(*ready_blocks[b % plan.window]);
            ready_blocks[b % plan.window].reset();
            taken = b + 1;
        }
        // Each block taken makes room for one more; waking every worker would only have the
        // others go back to sleep.
        room.notify_one();
        try {
            for (std::size_t k = 0; k < results.size() && !stopped; ++k)
                stopped = !take(b * plan.block + k, results[k]);
        } catch (...) {
            fail_and_wake(std::current_exception());
            break;
        }
        if (stopped) {
            // The workers stop claiming, as after a failure, and leave.
            {
                const std::lock_guard lock(guard);
                next = blocks;
            }
            break;
        }
    }
    // Every block is claimed by now, or a failure stopped the claims: the workers still waiting
    // for room wake up to leave.
    room.notify_all();
    for (std::thread& thread : pool) thread.join();
    end.stopped = stopped;
    if (failure) end.failure = platform::Status::from_exception(failure);
    return end;
}

}  // namespace parallel
