#include "parallel/shown_in_order.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct recorder {
    std::vector<std::string> shown;
    parallel::shown_in_order<std::string> order{
        [this](std::size_t item, const std::string& piece) { shown.push_back(std::to_string(item) + piece); },
        [this](std::size_t item) { shown.push_back(std::to_string(item) + " whole"); }};
};

// The first unfinished item's pieces are shown at once; a later item's wait until every item
// before it is finished, and then come in their order, with those of the next unfinished item.
TEST(shown_in_order, ShowsPiecesAsSoonAsEveryEarlierItemIsFinished) {
    recorder r;
    r.order.add(2, "a");
    r.order.add(1, "a");
    r.order.add(0, "a");
    EXPECT_EQ(r.shown, (std::vector<std::string>{"0a"}));
    r.order.finish(2);
    r.order.add(0, "b");
    EXPECT_EQ(r.shown, (std::vector<std::string>{"0a", "0b"}));
    r.order.finish(0);
    EXPECT_EQ(r.shown, (std::vector<std::string>{"0a", "0b", "0 whole", "1a"}));
    r.order.add(1, "b");
    r.order.add(3, "a");
    r.order.finish(1);
    EXPECT_EQ(r.shown, (std::vector<std::string>{"0a", "0b", "0 whole", "1a", "1b", "1 whole", "2a", "2 whole", "3a"}));
    r.order.add(3, "b");
    EXPECT_EQ(r.shown.back(), "3b");
}

// Items finished from many threads in any order come out whole and in order.
TEST(shown_in_order, KeepsTheOrderOfPiecesFromManyThreads) {
    recorder r;
    constexpr int items = 400, threads = 8;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int item = items - 1 - t; item >= 0; item -= threads) {
                for (const char* piece : {"a", "b", "c"}) r.order.add(static_cast<std::size_t>(item), piece);
                r.order.finish(static_cast<std::size_t>(item));
            }
        });
    for (std::thread& thread : pool) thread.join();
    std::vector<std::string> expected;
    for (int item = 0; item < items; ++item) {
        for (const char* piece : {"a", "b", "c"}) expected.push_back(std::to_string(item) + piece);
        expected.push_back(std::to_string(item) + " whole");
    }
    EXPECT_EQ(r.shown, expected);
}

}  // namespace
