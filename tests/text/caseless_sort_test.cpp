#include "text/caseless_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "text/text_case.h"

namespace {

// Each row is already in order. Many differ only past the sixteen bytes the sort compares first,
// or only in case, or one is a prefix of the other.
const std::vector<std::vector<std::string>> ordered_rows = {
    {"a", "A.smc", "a.smc", "ab", "B", "b"},
    {"Super Mario World (E).sfc", "super mario world (J).sfc", "Super Mario World (U).sfc"},
    {"0123456789abcdef", "0123456789ABCDEF0", "0123456789abcdef0", "0123456789abcdeg"},
    {"0123456789abcde", "0123456789abcdeF", "0123456789abcdef"},
    // Letters fold to lower case, so "[" and "_" come before every letter.
    {"[b] zelda.smc", "_zelda.smc", "Zelda.smc", "zelda\x80.smc", "zelda\xff.smc", "\xe9t\xe9.smc"},
    {"12345678", "12345678 ", "123456789", "1234567_"},
};

TEST(caseless_sort, PutsEachRowInOrderFromAnyShuffle) {
    std::mt19937 shuffler(7);
    for (const auto& row : ordered_rows) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::string> names = row;
            std::shuffle(names.begin(), names.end(), shuffler);
            text::sort_caseless(names);
            EXPECT_EQ(names, row);
        }
    }
}

// Enough names for the sorter to merge several batches, growing ones among them, on its thread.
TEST(caseless_sort, AgreesWithTheComparisonOnManyNamesAddedOneByOne) {
    std::mt19937 random(11);
    const std::string letters = "aAbB _.0\xe9";
    std::vector<std::string> names;
    for (int i = 0; i < 50000; ++i) {
        std::string name = "Same prefix ";  // twelve bytes in common, so the keys tie often
        for (std::size_t n = random() % 12; n > 0; --n) name += letters[random() % letters.size()];
        names.push_back(name);
    }
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, names.size()}) {
        text::caseless_sorter sorter(count / 2);
        for (std::size_t i = 0; i < count; ++i) sorter.add(names[i]);
        std::vector<std::string> some(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
        std::stable_sort(some.begin(), some.end(), text::caseless_less);
        EXPECT_EQ(std::move(sorter).sorted(), some) << count << " names";
    }
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), text::caseless_less);
    text::sort_caseless(names);
    EXPECT_EQ(names, expected);
}

}  // namespace
