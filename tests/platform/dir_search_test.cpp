/*
 * Checks name lookup that ignores letter case, on real folders made for each test. dir_search
 * takes a path whose last part may be a wildcard and returns the matching name as it is stored, or
 * an empty string. find_entry does the same for a folder and a name, with a caseless_index that
 * the caller keeps between calls; its tests change the folder between lookups, to show that the
 * index never answers with an outdated name.
 */
#include "platform/dir_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/fixtures.h"
#include "text/text_case.h"

namespace {

using platform::dir_search;
using platform::search_for;

TEST(dir_search, FindsTheFirstMatchAsStoredWithoutRegardToCase) {
    fixtures::temp_dir dir;
    const std::string t = dir / "T";
    std::filesystem::create_directories(t + "/Sub");
    std::filesystem::create_directories(dir / "empty");
    fixtures::write_file(t + "/Game.SMC", "x");
    fixtures::write_file(t + "/readme", "x");
    fixtures::write_file(t + "/.h.smc", "x");
    // A path ending in a slash asks for the directory itself and gives "." if it exists and
    // directories are wanted. The pattern "*." takes names without a dot, here readme. "*.smc"
    // passes over the hidden .h.smc, which is found only when its name is given outright.
    const struct {
        std::string path;
        search_for what;
        std::string expected;
    } cases[] = {
        {t + "/game.smc", search_for::files, "Game.SMC"},
        {t + "/GAME.SMC", search_for::files_and_directories, "Game.SMC"},
        {t + "/Sub", search_for::files, ""},
        {t + "/sub", search_for::files_and_directories, "Sub"},
        {t + "/", search_for::files_and_directories, "."},
        {dir / "empty/", search_for::files_and_directories, "."},
        {dir / "empty/", search_for::files, ""},
        {t + "/nothere", search_for::files_and_directories, ""},
        {dir / "nodir/", search_for::files_and_directories, ""},
        {dir / "nodir/x", search_for::files_and_directories, ""},
        {t + "/*.smc", search_for::files, "Game.SMC"},
        {t + "/*.", search_for::files, "readme"},
        {t + "/.h.smc", search_for::files, ".h.smc"},
        {t, search_for::files_and_directories, "T"},
        {t, search_for::files, ""},
        {"/", search_for::files_and_directories, "."},
        {"", search_for::files_and_directories, ""},
        {"", search_for::files, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dir_search(c.path, c.what), c.expected)
            << c.path << (c.what == search_for::files ? " (files)" : " (with directories)");
}

TEST(dir_search, SearchesTheCurrentDirectoryForANameWithoutDirectory) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "x.bin", "x");
    // The working directory belongs to the whole process, so it is put back before the test ends;
    // the check between is an EXPECT, which lets the test go on to that line when it fails.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(dir_search("X.BIN", search_for::files), "x.bin");
    std::filesystem::current_path(previous);
}

// The name matches exactly, so only the kind of the entry can keep it out.
TEST(dir_search, FifosAreNoFiles) {
    fixtures::temp_dir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    EXPECT_EQ(dir_search(dir / "pipe.smc", search_for::files), "");
    EXPECT_FALSE(platform::is_existing_directory(dir / "pipe.smc"));
    EXPECT_TRUE(platform::is_existing_directory(dir.path()));
    EXPECT_FALSE(platform::is_existing_directory(""));
}

}  // namespace

namespace {

// tmpfs (where a new system keeps /tmp) stamps a folder's time by the clock's tick: changes within
// one tick leave the time as it was, and each must still be seen. Where the kernel stamps finer,
// the folder's time is set back after each change, as a coarse tick leaves it.
TEST(find_entry, SeesEveryChangeMadeWithinOneClockTickOnATmpfs) {
    const std::string shm = "/dev/shm";
    if (!platform::is_existing_directory(shm)) GTEST_SKIP() << "no /dev/shm here";
    // mkdtemp writes the chosen name over the six X's, so this must be an array that can be
    // changed, not a pointer to a literal.
    char pattern[] = "/dev/shm/yakrotest-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // One index serves all fifty rounds. A new one for each lookup would have nothing outdated to
    // give back, and the test would prove nothing.
    platform::caseless_index names;
    // Looked up in another letter case, so that the index is asked.
    const auto found = [&](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), text::raised);
        return !platform::find_entry(dir, name, platform::search_for::files, names).empty();
    };
    int missed = 0;
    for (int round = 0; round < 50; ++round) {
        const std::string first = "a" + std::to_string(round) + ".srm", second = "b" + std::to_string(round) + ".srm";
        fixtures::write_file(dir + "/" + first, "");
        if (!found(first)) ++missed;
        // The time is taken after the first lookup, so it is the one the index has already seen;
        // setting it back later makes the folder look unchanged since then.
        struct stat before {};
        ASSERT_EQ(::stat(dir.c_str(), &before), 0);
        const auto within_the_tick = [&] {
            // The order is fixed by utimensat: access time first, then modification time.
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
        };
        fixtures::write_file(dir + "/" + second, "");
        within_the_tick();
        if (!found(second)) ++missed;
        // A rename leaves the number of entries as it was, so counting them would not reveal it.
        // The new name must be found and the old one must be gone, hence the two checks that
        // follow.
        std::filesystem::rename(dir + "/" + first, dir + "/renamed" + first);
        within_the_tick();
        if (!found("renamed" + first)) ++missed;
        if (found(first)) ++missed;
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(missed, 0);
}

// A name once missing must not be remembered as missing. Later the file gives way to a directory
// whose name differs only in case: a search for files must then find nothing, though the name
// still matches.
TEST(find_entry, SeesEntriesMadeAfterAnEarlierLookup) {
    platform::caseless_index names;
    fixtures::temp_dir dir;
    EXPECT_EQ(platform::find_entry(dir.path(), "game.srm", platform::search_for::files, names), "");
    fixtures::write_file(dir / "GAME.SRM", "");
    EXPECT_EQ(platform::find_entry(dir.path(), "game.srm", platform::search_for::files, names), "GAME.SRM");
    std::filesystem::remove(dir / "GAME.SRM");
    std::filesystem::create_directory(dir / "Game.Srm");
    EXPECT_EQ(platform::find_entry(dir.path(), "game.srm", platform::search_for::files, names), "");
    EXPECT_EQ(platform::find_entry(dir.path(), "game.srm", platform::search_for::files_and_directories, names),
              "Game.Srm");
}

}  // namespace
