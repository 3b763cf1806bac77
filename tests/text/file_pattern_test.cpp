/*
 * Checks wildcard matching of one name against one pattern through a table of cases.
 */
#include "text/file_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

TEST(file_pattern, MatchesPiecesWithoutRegardToCase) {
    // "*.*" takes a name without a dot too, while "*. " takes "readme" but not "a.smc". "?" stands
    // for exactly one character, so ".smc" and "ab.smc" both fail "?.smc".
    const struct {
        const char* pattern;
        const char* name;
        bool expected;
    } cases[] = {
        {"*.*", "readme", true},       {"*.*", "a.smc", true},      {"*.smc", "A.SMC", true},
        {"*.smc", "a.smc.bak", false}, {"*. ", "readme", true},     {"*. ", "a.smc", false},
        {"*.", "readme", true},        {"a*.", "abc", true},        {"a*.", "bcd", false},
        {"?.smc", "a.smc", true},      {"?.smc", ".smc", false},    {"?.smc", "ab.smc", false},
        {"*.1", "game.1", true},       {"*.058", "GAME.058", true}, {"", "a", false},
        {"*a*b*c", "xaybzc", true},    {"*a*b*c", "xaybz", false},  {"**", "anything", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::matches_piece(c.name, c.pattern), c.expected) << c.pattern << " ~ " << c.name;
}

}  // namespace
