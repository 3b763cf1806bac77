#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "archive/hand_built_archives.h"
#include "platform/file_list.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::rom_image;
using tool_run::run;
using tool_run::yakrotool;

// The second column of each line of verify's text: the file, or ARCHIVE:ENTRY.
std::vector<std::string> verified_files(const std::string& out) {
    std::vector<std::string> files;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find('\t'), second = line.find('\t', first + 1);
        files.push_back(line.substr(first + 1, second - first - 1));
    }
    return files;
}

// A collection in folders of folders: images, an archive, a folder nobody may read, a hidden
// folder, and a link back to the top.
struct tree {
    fixtures::temp_dir dir;
    tree() {
        ::chmod(dir.path().c_str(), 0755);
        rom_image{.title = "TOP"}.writeto(dir / "top.smc");
        std::filesystem::create_directories(dir / "b/deeper");
        rom_image{.title = "IN B"}.writeto(dir / "b/in b.sfc");
        hand_built::write_archive(dir / "b/set.zip", false, {{"zipped.smc", rom_image{.title = "ZIPPED"}.bytes()}});
        rom_image{.title = "DEEPER"}.writeto(dir / "b/deeper/deep.smc");
        std::filesystem::create_directory(dir / "Locked");
        rom_image{}.writeto(dir / "Locked/unseen.smc");
        ::chmod((dir / "Locked").c_str(), 0);
        std::filesystem::create_directory(dir / ".hidden");
        rom_image{}.writeto(dir / ".hidden/hidden.smc");
        std::filesystem::create_directory_symlink(dir.path(), dir / "loop");
        std::filesystem::create_directory(dir / "z");
        rom_image{.title = "LAST"}.writeto(dir / "z/last.smc");
        for (const char* folder : {"b", "b/deeper", "z"}) ::chmod((dir / folder).c_str(), 0755);
    }
    ~tree() { ::chmod((dir / "Locked").c_str(), 0755); }
};

// Nothing is passed over without a word: a link to itself is told as one that leads nowhere, bad in
// the report; a folder given that nobody may read is told, and so is the run as trouble.
TEST(collection, ALoopingLinkAndAnUnreadableFolderGivenAreTold) {
    tree t;
    ASSERT_EQ(::symlink("self.smc", (t.dir / "z/self.smc").c_str()), 0);
    const run verify = yakrotool({"verify", "--report", t.dir / "report.csv", t.dir / "z"});
    EXPECT_EQ(verify.code, 2);
    EXPECT_NE(verify.err.find("yakrotool: " + t.dir / "z/self.smc: Too many levels of symbolic links\n"),
              std::string::npos)
        << verify.err;
    EXPECT_NE(fixtures::read_file(t.dir / "report.csv").find(",bad," + t.dir / "z/self.smc"), std::string::npos)
        << fixtures::read_file(t.dir / "report.csv");
    const std::string told = fixtures::as_unprivileged(std::function<std::string()>([&] {
        const run given = yakrotool({"verify", t.dir / "Locked"});
        const run shown = yakrotool({"info", t.dir / "Locked"});
        if (given.code != 2 || shown.code != 2) return std::string("a run did not fail");
        return given.err.substr(0, given.err.find('\n')) + "|" + shown.err;
    }));
    EXPECT_EQ(told,
              "yakrotool: " + t.dir / "Locked: Permission denied|yakrotool: " + t.dir / "Locked: Permission denied\n");
}

// Each image is read once, depth first in byte order of names, archives included; the folder
// that cannot be read is told and the walk goes on; links and hidden folders are passed over, and
// told once each.
TEST(collection, RecursiveReadsEveryImageOfTheTreeOnceInOrder) {
    tree t;
    const std::string seen = fixtures::as_unprivileged(std::function<std::string()>([&] {
        const run verify = yakrotool({"verify", "--recursive", t.dir.path()});
        const run info = yakrotool({"info", "-r", t.dir.path()});
        std::string files;
        for (const std::string& file : verified_files(verify.out)) files += file + "\n";
        std::istringstream lines(info.out);
        std::string info_files;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("file: ")) info_files += line.substr(6) + "\n";
        // The hidden folder and the link are told, once each, and so is the folder nobody may read.
        const std::string told = "yakrotool: " + t.dir / ".hidden: a hidden directory, not entered\n" +
                                 "yakrotool: " + t.dir / "loop: a link to a directory, not followed\n" +
                                 "yakrotool: " + t.dir / "Locked: Permission denied\n";
        if (!verify.err.starts_with(told)) return "verify told " + verify.err;
        if (!verify.err.ends_with(", directories passed over 2\n")) return "verify summed up " + verify.err;
        if (!info.err.starts_with(told)) return "info told " + info.err;
        if (verify.code != 2 || info.code != 2) return std::string("a run did not fail");
        if (info_files != files) return "info read\n" + info_files + "verify read\n" + files;
        return files;
    }));
    EXPECT_EQ(seen, t.dir / "top.smc\n" + t.dir / "b/in b.sfc\n" + t.dir / "b/set.zip:zipped.smc\n" +
                        t.dir / "b/deeper/deep.smc\n" + t.dir / "z/last.smc\n");
}

// Without --recursive a folder of folders is no collection of images: it says so and fails.
TEST(collection, AFolderOfOnlyFoldersAsksForRecursive) {
    tree t;
    std::filesystem::create_directory(t.dir / "only folders");
    std::filesystem::create_directory(t.dir / "only folders/inside");
    for (const char* command : {"verify", "info"}) {
        const run r = yakrotool({command, t.dir / "only folders"});
        EXPECT_EQ(r.code, std::string(command) == "verify" ? 2 : 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_TRUE(r.err.starts_with(
            "yakrotool: " + t.dir / "only folders: no images here; subdirectories are read with --recursive\n"))
            << command << ": " << r.err;
    }
    // A folder with images of its own is read as it was, its subfolders left alone.
    const run top = yakrotool({"verify", t.dir.path()});
    EXPECT_EQ(verified_files(top.out), std::vector<std::string>{t.dir / "top.smc"});
}

// A folder of images, some named otherwise than the list names them, with saved games, a name
// another file has, a saved game that another game's would be, and an archive.
struct misnamed {
    fixtures::temp_dir dir;
    std::string right = rom_image{.title = "RIGHT"}.bytes(), clash = rom_image{.title = "CLASH"}.bytes(),
                save_clash = rom_image{.title = "SAVE CLASH"}.bytes(), named = rom_image{.title = "NAMED"}.bytes();
    misnamed() {
        // The image behind a copier header keeps it: no byte of it changes.
        right = std::string(512, '\x01') + right;
        fixtures::write_file(dir / "right.smc", right);
        fixtures::write_file(dir / "RIGHT.SRM", "right's save");
        fixtures::write_file(dir / "Named Well.sfc", named);
        fixtures::write_file(dir / "clash.smc", clash);
        fixtures::write_file(dir / "Taken.smc", "another file");
        fixtures::write_file(dir / "saveclash.smc", save_clash);
        fixtures::write_file(dir / "saveclash.srm", "save clash's save");
        fixtures::write_file(dir / "OTHER.SRM", "another game's save");
        rom_image{.title = "UNLISTED"}.writeto(dir / "unlisted.smc");
        hand_built::write_archive(dir / "set.zip", false, {{"zipped.smc", named}});
        const auto game = [](const std::string& name, const std::string& rom, const std::string& bytes) {
            return "<game name=\"" + name + "\"><rom name=\"" + rom + "\" size=\"" + std::to_string(bytes.size()) +
                   "\" crc=\"" + hand_built::crc32_hex(bytes) + "\"/></game>\n";
        };
        fixtures::write_file(dir / "list.dat", "<datafile><header><name>Renames</name></header>\n" +
                                                   game("Right", "Right Game (E).smc", right) +
                                                   game("Named", "Named Well.sfc", named) +
                                                   game("Clash", "Taken.smc", clash) +
                                                   game("Save Clash", "sub\\Other.smc", save_clash) + "</datafile>\n");
    }
};

TEST(rename, ADryRunTellsWhatWouldBeRenamedAndChangesNothing) {
    misnamed m;
    const run r = yakrotool({"rename", "--dat", m.dir / "list.dat", m.dir.path()});
    EXPECT_EQ(r.out, m.dir / "right.smc\t" + m.dir / "Right Game (E).smc\n" + m.dir / "RIGHT.SRM\t" +
                         m.dir / "Right Game (E).srm\n");
    EXPECT_EQ(r.err, "yakrotool: " + m.dir / "clash.smc: not renamed to Taken.smc, which another file has\n" +
                         "yakrotool: " +
                         m.dir /
                             "saveclash.smc: not renamed to Other.smc: its saved game would be OTHER.SRM, which is "
                             "another game's\n" +
                         "yakrotool: " + m.dir / "set.zip:zipped.smc: another copy of Named, which " +
                         m.dir / "Named Well.sfc is; left as it is\n" +
                         "yakrotool: " + m.dir / "Taken.smc: no list names it; left as it is\n" +
                         "yakrotool: " + m.dir / "unlisted.smc: no list names it; left as it is\n" +
                         "dry run: would rename 1, would set aside 0, refused 2\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(fixtures::read_file(m.dir / "right.smc"), m.right);
    EXPECT_FALSE(std::filesystem::exists(
        m.dir / "Right Game (E).smc"));  // Refusals fail the run (1); a list that cannot be read is trouble (2).
    EXPECT_EQ(yakrotool({"rename", "--dat", m.dir / "no such list.dat", m.dir.path()}).code, 2);
}

// Each image gets its list's name with its saved game, byte for byte the file it was; whatever
// would replace a file or orphan a save is left as it is.
TEST(rename, ApplyRenamesTheImageWithItsSavedGameAndNeverReplacesAFile) {
    misnamed m;
    const run r = yakrotool({"rename", "--apply", "--dat", m.dir / "list.dat", m.dir.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, m.dir / "right.smc\t" + m.dir / "Right Game (E).smc\n" + m.dir / "RIGHT.SRM\t" +
                         m.dir / "Right Game (E).srm\n");
    EXPECT_EQ(fixtures::read_file(m.dir / "Right Game (E).smc"), m.right);
    EXPECT_EQ(fixtures::read_file(m.dir / "Right Game (E).srm"), "right's save");
    EXPECT_FALSE(std::filesystem::exists(m.dir / "right.smc"));
    EXPECT_FALSE(std::filesystem::exists(m.dir / "RIGHT.SRM"));
    EXPECT_EQ(fixtures::read_file(m.dir / "clash.smc"), m.clash);
    EXPECT_EQ(fixtures::read_file(m.dir / "Taken.smc"), "another file");
    EXPECT_EQ(fixtures::read_file(m.dir / "saveclash.smc"), m.save_clash);
    EXPECT_EQ(fixtures::read_file(m.dir / "saveclash.srm"), "save clash's save");
    EXPECT_EQ(fixtures::read_file(m.dir / "OTHER.SRM"), "another game's save");
    // A second run finds everything it can rename named already.
    const run again = yakrotool({"rename", "--apply", "--dat", m.dir / "list.dat", m.dir.path()});
    EXPECT_EQ(again.out, "");
}

// A name the list gives that no file can have, or that a saved game has, is told and left undone,
// by a dry run and by --apply alike.
TEST(rename, NamesNoImageMayHaveAreRefusedAndNothingIsRenamed) {
    fixtures::temp_dir dir;
    const std::string cut = rom_image{.title = "CUT"}.bytes(), empty = rom_image{.title = "EMPTY"}.bytes(),
                      save = rom_image{.title = "SAVE"}.bytes();
    fixtures::write_file(dir / "a.smc", cut);
    fixtures::write_file(dir / "b.smc", empty);
    fixtures::write_file(dir / "c.smc", save);
    rom_image{.title = "ZELDA"}.writeto(dir / "Zelda.sfc");
    const auto game = [](const std::string& rom, const std::string& bytes) {
        return "game ( name \"g\" rom ( name \"" + rom + "\" size " + std::to_string(bytes.size()) + " crc " +
               hand_built::crc32_hex(bytes) + " ) )\n";
    };
    fixtures::write_file(dir / "list.dat", game(std::string("Good.sfc\0tail.sfc", 17), cut) + game("sub/", empty) +
                                               game("zelda.SRM", save));
    const std::string told =
        "yakrotool: " + dir / "a.smc: the list names no usable file name for a.smc ('Good.sfc\\x00tail.sfc')\n" +
        "yakrotool: " + dir / "b.smc: the list names no usable file name for b.smc ('sub/')\n" +
        "yakrotool: " + dir / "c.smc: not renamed to zelda.SRM, which is a saved game's name\n" +
        "yakrotool: " + dir / "Zelda.sfc: no list names it; left as it is\n";
    for (const bool apply : {false, true}) {
        std::vector<std::string> arguments{"rename", "--dat", dir / "list.dat", dir.path()};
        if (apply) arguments.emplace_back("--apply");
        const run r = yakrotool(arguments);
        EXPECT_EQ(r.err, told + (apply ? "renamed 0, set aside 0, refused 3\n"
                                       : "dry run: would rename 0, would set aside 0, refused 3\n"))
            << (apply ? "--apply" : "dry run");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.code, 1);
    }
    EXPECT_EQ(fixtures::read_file(dir / "a.smc"), cut);
    EXPECT_EQ(fixtures::read_file(dir / "b.smc"), empty);
    EXPECT_EQ(fixtures::read_file(dir / "c.smc"), save);
    EXPECT_FALSE(std::filesystem::exists(dir / "Good.sfc"));
    EXPECT_FALSE(std::filesystem::exists(dir / "zelda.SRM"));
}

// The SHA-1 that verify gives the image of a file, its copier header left out.
std::string image_sha1(const std::string& file) {
    const std::string json = yakrotool({"verify", "--json", file}).out;
    const auto at = json.find("\"sha1\":\"") + 8;
    return json.substr(at, 40);
}

// An image that the list knows without the copier header its file has is told and left as it is;
// --remove-headers writes it without the header (its saved game following), --keep-headers renames
// it as it is. verify calls a file named as the list names it only when its bytes are the list's.
TEST(rename, AHeaderedImageThatTheListKnowsWithoutItsHeader) {
    const std::string image = rom_image{.title = "ROCKFALL"}.bytes(), file = std::string(512, '\x01') + image;
    for (const char* mode : {"", "--remove-headers", "--keep-headers"}) {
        fixtures::temp_dir dir;
        fixtures::write_file(dir / "rockfall.smc", file);
        fixtures::write_file(dir / "ROCKFALL.SRM", "save");
        fixtures::write_file(dir / "list.dat", "game ( name Rockfall rom ( name \"Rockfall (World).sfc\" size " +
                                                   std::to_string(image.size()) + " crc " +
                                                   hand_built::crc32_hex(image) + " sha1 " +
                                                   image_sha1(dir / "rockfall.smc") + " ) )\n");
        std::vector<std::string> arguments{"rename", "--apply", "--dat", dir / "list.dat", dir.path()};
        if (*mode) arguments.emplace_back(mode);
        const run r = yakrotool(arguments);
        // An image kept with its header is .smc, as collectors name headered images.
        const bool removed = std::string_view(mode) == "--remove-headers";
        const std::string renamed = dir / (removed || !*mode ? "Rockfall (World).sfc" : "Rockfall (World).smc");
        if (!*mode) {
            EXPECT_EQ(r.err, "yakrotool: " + dir / "rockfall.smc" +
                                 ": not renamed to Rockfall (World).sfc: it keeps a copier header that the list's "
                                 "image has not; --remove-headers writes the image without it\n" +
                                 "renamed 0, set aside 0, refused 1\n");
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(fixtures::read_file(dir / "rockfall.smc"), file);
            EXPECT_FALSE(std::filesystem::exists(renamed));
            continue;
        }
        EXPECT_EQ(r.code, 0) << mode << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "rockfall.smc")) << mode;
        EXPECT_EQ(fixtures::read_file(dir / "Rockfall (World).srm"), "save") << mode;
        EXPECT_EQ(fixtures::read_file(renamed), removed ? image : file) << mode;
        const std::string verified = yakrotool({"verify", "--json", "--dat", dir / "list.dat", renamed}).out;
        EXPECT_NE(verified.find(removed ? "\"named\":true" : "\"named\":false"), std::string::npos) << verified;
    }
    EXPECT_EQ(yakrotool({"rename", "--dat", "x.dat", "--remove-headers", "--keep-headers", "."}).code, 2);
}

// verify tells, for each folder it reads, the saved games that no image there claims and those
// whose size is not the save RAM their image's header gives.
TEST(collection, SavedGamesThatNoImageClaimsOrOfTheWrongSizeAreTold) {
    fixtures::temp_dir dir;
    rom_image{.title = "A"}.writeto(dir / "a.smc");  // 64 Kbits of save RAM: 8192 bytes
    rom_image{.title = "B"}.writeto(dir / "b.smc");
    fixtures::write_file(dir / "A.SRM", std::string(8192, '\0'));
    fixtures::write_file(dir / "B.srm", std::string(100, '\0'));
    fixtures::write_file(dir / "orphan.srm", "no image's");
    const run r = yakrotool({"verify", dir.path()});
    EXPECT_NE(r.out.find("save size differs\t" + dir / "B.srm\t100\t8192\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("orphaned save\t" + dir / "orphan.srm\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("A.SRM"), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.ends_with(", orphaned saves 1, save sizes differ 1\n")) << r.err;
    const run json = yakrotool({"verify", "--json", dir.path()});
    EXPECT_NE(json.out.find("{\"orphanedsave\":\"" + dir / "orphan.srm\"}\n"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("{\"savesizediffers\":\"" + dir / "B.srm\",\"size\":100,\"sramsize\":8192}\n"),
              std::string::npos)
        << json.out;
}

// An image's MSU-1 data and patches follow it as its saved game does, and never replace a file:
// a companion that would is told and nothing of its image moves.
TEST(rename, AnImagesCompanionsFollowItAndNeverReplaceAFile) {
    fixtures::temp_dir dir;
    const std::string game = rom_image{.title = "GAME"}.bytes(), other = rom_image{.title = "OTHER"}.bytes();
    fixtures::write_file(dir / "game.smc", game);
    for (const char* companion : {"game.msu", "GAME-1.pcm", "game-2.pcm", "game.ips", "game.txt", "game-x.pcm"})
        fixtures::write_file(dir / companion, companion);
    fixtures::write_file(dir / "other.smc", other);
    fixtures::write_file(dir / "other.bps", "patch");
    fixtures::write_file(dir / "Other (E).bps", "another patch");
    const auto listed = [](const std::string& name, const std::string& bytes) {
        return "game ( name g rom ( name \"" + name + "\" size " + std::to_string(bytes.size()) + " crc " +
               hand_built::crc32_hex(bytes) + " ) )\n";
    };
    fixtures::write_file(dir / "list.dat", listed("Game (E).smc", game) + listed("Other (E).smc", other));
    const run r = yakrotool({"rename", "--apply", "--dat", dir / "list.dat", dir.path()});
    EXPECT_EQ(r.out, dir / "game.smc\t" + dir / "Game (E).smc\n" + dir / "GAME-1.pcm\t" + dir / "Game (E)-1.pcm\n" +
                         dir / "game-2.pcm\t" + dir / "Game (E)-2.pcm\n" + dir / "game.ips\t" + dir / "Game (E).ips\n" +
                         dir / "game.msu\t" + dir / "Game (E).msu\n");
    EXPECT_EQ(r.err, "yakrotool: " + dir / "other.smc" +
                         ": not renamed to Other (E).smc: its companion other.bps would take Other (E).bps, which "
                         "another file has\n" +
                         "renamed 1, set aside 0, refused 1\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(fixtures::read_file(dir / "Game (E)-1.pcm"), "GAME-1.pcm");
    EXPECT_EQ(fixtures::read_file(dir / "Game (E).msu"), "game.msu");
    EXPECT_EQ(fixtures::read_file(dir / "game.txt"), "game.txt");
    EXPECT_EQ(fixtures::read_file(dir / "game-x.pcm"), "game-x.pcm");
    EXPECT_EQ(fixtures::read_file(dir / "other.smc"), other);
    EXPECT_EQ(fixtures::read_file(dir / "other.bps"), "patch");
    EXPECT_EQ(fixtures::read_file(dir / "Other (E).bps"), "another patch");
}

// Nothing in a folder is passed over without a word: Satellaview and Sufami Turbo images are read
// (their own headers not judged), the other files are counted, and named with --verbose or in JSON;
// rename takes -a as verify does.
TEST(collection, EveryFileOfAFolderIsReadOrCounted) {
    fixtures::temp_dir dir;
    rom_image{.title = "SATELLITE"}.writeto(dir / "town.bs");
    rom_image{.title = "TURBO"}.writeto(dir / "mini.ST");
    fixtures::write_file(dir / "notes.txt", "notes");
    fixtures::write_file(dir / "game.bin", rom_image{.title = "BIN"}.bytes());
    fixtures::write_file(dir / "game.srm", "a save");
    const run r = yakrotool({"verify", "--verbose", dir.path()});
    EXPECT_EQ(r.out, "unknown\t" + dir / "mini.ST\t-\n" + "unknown\t" + dir / "town.bs\t-\n" + "not an image\t" +
                         dir / "game.bin\n" + "not an image\t" + dir / "notes.txt\n" + "orphaned save\t" +
                         dir / "game.srm\n");
    EXPECT_TRUE(r.err.ends_with("unknown 2, unreadable 0, orphaned saves 1, not images 2\n")) << r.err;
    EXPECT_EQ(yakrotool({"verify", dir.path()}).out.find("not an image"), std::string::npos);
    EXPECT_NE(yakrotool({"verify", "-j", dir.path()}).out.find("{\"notimage\":\"" + dir / "notes.txt\"}\n"),
              std::string::npos);
    // With -a every file is an image, for rename too.
    fixtures::write_file(dir / "list.dat", "game ( name g rom ( name \"Bin (E).sfc\" size " +
                                               std::to_string(rom_image{}.size) + " crc " +
                                               hand_built::crc32_hex(rom_image{.title = "BIN"}.bytes()) + " ) )\n");
    EXPECT_EQ(yakrotool({"rename", "--dat", dir / "list.dat", dir.path()}).out, "");
    EXPECT_EQ(yakrotool({"rename", "-a", "--dat", dir / "list.dat", dir.path()}).out,
              dir / "game.bin\t" + dir / "Bin (E).sfc\n" + dir / "game.srm\t" + dir / "Bin (E).srm\n");
}

}  // namespace

// A link that leads nowhere, named like an image, is a file that could not be read: told, bad in
// the report, exit 2; the loader's games list still leaves it out.
TEST(collection, ALinkThatLeadsNowhereIsToldAsUnreadable) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "game.smc");
    std::filesystem::create_symlink(dir / "gone.sfc", dir / "x.sfc");
    const run r = yakrotool({"verify", "--report", dir / "report.csv", dir.path()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.starts_with("yakrotool: " + dir / "x.sfc: No such file or directory\n")) << r.err;
    EXPECT_NE(fixtures::read_file(dir / "report.csv").find(",,,,,,bad," + dir / "x.sfc\r\n"), std::string::npos);
    EXPECT_EQ(platform::list_files(dir.path(), "*.smc;*.sfc"), (std::vector<std::string>{"game.smc"}));
}
