/*
 * Checks wildcard matching at two levels: one piece against one name, then a semicolon-separated
 * pattern against a real directory. The second test fills a temporary folder with ordinary and
 * awkward entries, so each expected list also shows which entries must stay out.
 */
#include "text/file_pattern.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/file_list.h"
#include "support/fixtures.h"

namespace {

using names = std::vector<std::string>;

TEST(filepattern, MatchesPiecesWithoutRegardToCase) {
    // A piece ending in a dot, with or without a blank after it, takes names that have no
    // extension: "a*." takes abc. A "?" stands for exactly one character, so "?.smc" refuses both
    // ".smc" and "ab.smc".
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

TEST(filelist, ListsMatchingFilesSortedWithoutRegardToCase) {
    fixtures::temp_dir dir;
    for (const char* name : {"a.smc", "B.ROM", "c.bin", "readme", "d.smc.bak", ".h.smc", "Zeta.SFC", "alpha.sfc"})
        fixtures::write_file(dir / name, "x");
    // The directory and the pipe below match *.smc by name, so only their file type can keep them
    // out.
    std::filesystem::create_directory(dir / "dir.smc");
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_symlink(dir / "a.smc", dir / "link.smc");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling.smc");

    // Overlapping pieces list a file once: "*.bin;*.*" gives c.bin a single time.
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
