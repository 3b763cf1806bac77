/*
 * Checks two pure string functions on paths through tables of input and expected output; neither
 * table needs a file to exist.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

// Only '/' separates, so a backslash stays in the name. Without a '/' the directory is ".", and a
// path of slashes alone keeps "/" instead of becoming empty.
TEST(split_path, SplitsAtTheLastSeparator) {
    const struct {
        const char* path;
        const char* directory;
        const char* name;
    } cases[] = {
        {"/x.smc", "/", "x.smc"},
        {"x.smc", ".", "x.smc"},
        {"a/b/", "a/b", ""},
        {"//", "/", ""},
        {"a\\b.smc", ".", "a\\b.smc"},
        {"games/snes/x.smc", "games/snes", "x.smc"},
        {"", ".", ""},
        {"/", "/", ""},
    };
    for (const auto& c : cases) {
        const platform::path_parts parts = platform::split_path(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
    }
}

// Trailing slashes all go, but "///" keeps one as the root; the double slash inside "a//b/" stays.
TEST(without_trailing_separators, KeepsOneFormOfADirectory) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"/home/me/games/", "/home/me/games"},
        {"/home/me/games//", "/home/me/games"},
        {"/home/me/games", "/home/me/games"},
        {"/", "/"},
        {"///", "/"},
        {"games/", "games"},
        {"", ""},
        {"a//b/", "a//b"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::without_trailing_separators(c.typed), c.kept) << c.typed;
}

}  // namespace
