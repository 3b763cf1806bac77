#include "platform/path.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
