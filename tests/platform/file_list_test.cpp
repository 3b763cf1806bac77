/*
 * Lists a folder that holds matching files next to entries that must be left out although their
 * names match: a directory, a FIFO, a hidden file and a link to nothing. A link to a regular file
 * is listed under its own name.
 */
#include "platform/file_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

using names = std::vector<std::string>;

TEST(file_list, ListsMatchingFilesSortedWithoutRegardToCase) {
    fixtures::temp_dir dir;
    for (const char* name : {"a.smc", "B.ROM", "c.bin", "readme", "d.smc.bak", ".h.smc", "Zeta.SFC", "alpha.sfc"})
        fixtures::write_file(dir / name, "x");
    std::filesystem::create_directory(dir / "dir.smc");
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_symlink(dir / "a.smc", dir / "link.smc");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling.smc");

    // "*.*" also takes readme, which has no dot, while "*." takes only such names. Blanks around a
    // pattern do not count, and a file matched by two patterns, as c.bin is by "*.bin;*.*",
    // appears once.
    const struct {
        const char* pattern;
        names expected;
    } cases[] = {
        {"*.*", {"a.smc", "alpha.sfc", "B.ROM", "c.bin", "d.smc.bak", "link.smc", "readme", "Zeta.SFC"}},
        {"*.smc;*.rom", {"a.smc", "B.ROM", "link.smc"}},
        {"*.smc; *.rom", {"a.smc", "B.ROM", "link.smc"}},
        {"*.", {"readme"}},
        {"*.smc;*.sfc;*.swc;*.fig;*.1;*.058;*. ", {"a.smc", "alpha.sfc", "link.smc", "readme", "Zeta.SFC"}},
        {"*.bin;*.*", {"a.smc", "alpha.sfc", "B.ROM", "c.bin", "d.smc.bak", "link.smc", "readme", "Zeta.SFC"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::list_files(dir.path(), c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(platform::list_files(dir / "nothere", "*.*"), names{});
}

}  // namespace
