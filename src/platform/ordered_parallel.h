#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

// Many reads in flight, results in order: work(i) runs on worker threads for each i of
// [0, count), a bounded number of items ahead of the caller, and take(i, result) runs on the
// calling thread in the order of i. The caller thus sees exactly what one reader would have given
// it; only the waiting for the files overlaps. With one thread, or one item, everything runs on
// the calling thread.
template <typename Result, typename Work, typename Take>
void ordered_parallel(std::size_t count, unsigned threads, Work work, Take take) {
    if (threads <= 1 || count < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            Result result = work(i);
            take(i, result);
        }
        return;
    }
    // Workers claim blocks of items, so that the threads meet once a block rather than once an
    // item; the window of blocks bounds the results that wait for the caller. It is wide, so that
    // a reader the scheduler sets aside in the middle of a block does not hold up the others.
    const std::size_t block = std::clamp<std::size_t>(count / (std::size_t{threads} * 8), 1, 64);
    const std::size_t blocks = (count + block - 1) / block;
    const std::size_t window = std::size_t{threads} * 8;
    std::vector<std::optional<std::vector<Result>>> slots(window);
    std::mutex guard;
    std::condition_variable ready, room;
    std::size_t next = 0, taken = 0;

    const auto worker = [&] {
        for (;;) {
            std::size_t b = 0;
            {
                std::unique_lock lock(guard);
                room.wait(lock, [&] { return next >= blocks || next < taken + window; });
                if (next >= blocks) return;
                b = next++;
            }
            std::vector<Result> results;
            results.reserve(block);
            for (std::size_t i = b * block; i < std::min(count, (b + 1) * block); ++i) results.push_back(work(i));
            {
                const std::lock_guard lock(guard);
                slots[b % window] = std::move(results);
            }
            ready.notify_one();
        }
    };
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < threads && t < blocks; ++t) pool.emplace_back(worker);

    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<Result> results;
        {
            std::unique_lock lock(guard);
            ready.wait(lock, [&] { return slots[b % window].has_value(); });
            results = std::move(*slots[b % window]);
            slots[b % window].reset();
            taken = b + 1;
        }
        // Each block taken makes room for one more; waking every worker would only have the
        // others go back to sleep.
        room.notify_one();
        for (std::size_t k = 0; k < results.size(); ++k) take(b * block + k, results[k]);
    }
    // Every block is claimed by now: the workers still waiting for room wake up to leave.
    room.notify_all();
}

}  // namespace platform
