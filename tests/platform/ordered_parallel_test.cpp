/*
 * Checks that ordered_parallel gives its results to the calling thread in index order, whatever
 * the number of threads. One lambda computes i * i for an item; the other takes the results and
 * writes plain locals without a lock, which relies on its running on the calling thread. Those
 * locals are judged after the call has returned.
 */
#include "platform/ordered_parallel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace {

TEST(ordered_parallel, HandsEveryResultToTheCallerInOrderWhateverFinishesFirst) {
    const std::thread::id caller = std::this_thread::get_id();
    for (const unsigned threads : {1u, 2u, 8u}) {
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
            std::vector<std::size_t> seen;
            bool on_the_caller = true;
            bool right_results = true;
            platform::ordered_parallel<std::size_t>(
                count, threads,
                [](std::size_t i) {
                    // Some items take longer, so that later ones finish first.
                    if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                    return i * i;
                },
                [&](std::size_t i, const std::size_t& result) {
                    seen.push_back(i);
                    right_results = right_results && result == i * i;
                    on_the_caller = on_the_caller && std::this_thread::get_id() == caller;
                });
            // Equality with 0, 1, ..., count - 1 rules out a lost, repeated or swapped item at
            // once; with count 0 both vectors stay empty.
            std::vector<std::size_t> expected(count);
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            EXPECT_EQ(seen, expected) << threads << " threads, " << count << " items";
            EXPECT_TRUE(right_results) << threads << " threads, " << count << " items";
            EXPECT_TRUE(on_the_caller) << threads << " threads, " << count << " items";
        }
    }
}

}  // namespace
