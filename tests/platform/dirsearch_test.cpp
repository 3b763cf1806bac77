/*
 * Checks a lookup that matches the last part of a path against the entries of its directory
 * without regard to case. An empty result means no match, and the kind of entry asked for decides
 * whether directories count. Later tests cover the current directory, special files and an index
 * kept between lookups.
 */
#include "platform/dirsearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/fixtures.h"

namespace {

using platform::dirsearch;
using platform::searchfor;

// The same path can give different answers by kind: T/Sub is found when directories are allowed,
// but is empty when only files are wanted.
TEST(dirsearch, FindsAsTheOriginalSearchDoes) {
    fixtures::tempdir dir;
    const std::string t = dir / "T";
    std::filesystem::create_directories(t + "/Sub");
    std::filesystem::create_directories(dir / "empty");
    fixtures::writefile(t + "/Game.SMC", "x");
    fixtures::writefile(t + "/readme", "x");
    fixtures::writefile(t + "/.h.smc", "x");
    // Without a final slash, T is itself the name looked for in its parent; with one, the search
    // is inside T and answers ".". A missing parent directory gives an empty result, not an error.
    const struct {
        std::string path;
        searchfor what;
        std::string expected;
    } cases[] = {
        {t + "/game.smc", searchfor::files, "Game.SMC"},
        {t + "/GAME.SMC", searchfor::filesanddirectories, "Game.SMC"},
        {t + "/Sub", searchfor::files, ""},
        {t + "/sub", searchfor::filesanddirectories, "Sub"},
        {t + "/", searchfor::filesanddirectories, "."},
        {dir / "empty/", searchfor::filesanddirectories, "."},
        {dir / "empty/", searchfor::files, ""},
        {t + "/nothere", searchfor::filesanddirectories, ""},
        {dir / "nodir/", searchfor::filesanddirectories, ""},
        {dir / "nodir/x", searchfor::filesanddirectories, ""},
        {t + "/*.smc", searchfor::files, "Game.SMC"},
        {t + "/*.", searchfor::files, "readme"},
        {t + "/.h.smc", searchfor::files, ".h.smc"},
        {t, searchfor::filesanddirectories, "T"},
        {t, searchfor::files, ""},
        {"/", searchfor::filesanddirectories, "."},
        {"", searchfor::filesanddirectories, ""},
        {"", searchfor::files, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dirsearch(c.path, c.what), c.expected) << c.path << (c.what == searchfor::files ? " (files)" : " (with directories)");
}

TEST(dirsearch, SearchesTheCurrentDirectoryForANameWithoutDirectory) {
    fixtures::tempdir dir;
    // The name is stored in small letters and asked for in capitals, so the answer shows the
    // stored form.
    fixtures::writefile(dir / "x.bin", "x");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(dirsearch("X.BIN", searchfor::files), "x.bin");
    // Later tests in this process would otherwise start in a directory that no longer exists.
    std::filesystem::current_path(previous);
}

// The name matches exactly, so only the kind of the entry can rule it out.
TEST(dirsearch, FifosAreNoFiles) {
    fixtures::tempdir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    EXPECT_EQ(dirsearch(dir / "pipe.smc", searchfor::files), "");
    EXPECT_FALSE(platform::isexistingdirectory(dir / "pipe.smc"));
    EXPECT_TRUE(platform::isexistingdirectory(dir.path()));
    EXPECT_FALSE(platform::isexistingdirectory(""));
}

}  // namespace

namespace {

// The first lookup finds nothing and may fill the index; the second must still see the file made
// in between.
TEST(findentry, SeesEntriesMadeAfterAnEarlierLookup) {
    platform::caselessindex names;
    fixtures::tempdir dir;
    EXPECT_EQ(platform::findentry(dir.path(), "game.srm", platform::searchfor::files, names), "");
    fixtures::writefile(dir / "GAME.SRM", "");
    EXPECT_EQ(platform::findentry(dir.path(), "game.srm", platform::searchfor::files, names), "GAME.SRM");
    std::filesystem::remove(dir / "GAME.SRM");
    // After the swap only a directory bears the name, so the search for files must come back empty
    // while the wider one finds it in its new spelling.
    std::filesystem::create_directory(dir / "Game.Srm");
    EXPECT_EQ(platform::findentry(dir.path(), "game.srm", platform::searchfor::files, names), "");
    EXPECT_EQ(platform::findentry(dir.path(), "game.srm", platform::searchfor::filesanddirectories, names), "Game.Srm");
}

}  // namespace
