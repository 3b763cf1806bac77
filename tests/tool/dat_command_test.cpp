// yakrotool dat: a dump list of a folder that verify then takes, written as the fixdat is.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/hand_built_archives.h"
#include "dat/dat_file.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::read_file;
using fixtures::rom_image;
using fixtures::write_file;
using tool_run::yakrotool;

// A folder with a headered image, a zip of two images and a subfolder with another.
struct folder {
    fixtures::temp_dir dir;
    std::string games = dir / "games";
    folder() {
        std::filesystem::create_directories(games + "/sub");
        write_file(games + "/headered.smc", std::string(512, '\x02') + rom_image{.title = "HEADERED"}.bytes());
        hand_built::write_archive(
            games + "/set.zip", false,
            {{"one.sfc", rom_image{.title = "ONE"}.bytes()}, {"two.sfc", rom_image{.title = "TWO"}.bytes()}});
        write_file(games + "/sub/abc.sfc", "abc");
    }
};

TEST(dat, AListOfAFolderVerifiesEveryImageItWasMadeOf) {
    folder f;
    const std::string list = f.dir / "mine.xml";
    const tool_run::run made = yakrotool({"dat", "-r", "--name", "Mine", "--version", "2", "-o", list, f.games});
    EXPECT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const std::string xml = read_file(list);
    EXPECT_NE(xml.find("<name>Mine</name>"), std::string::npos);
    EXPECT_NE(xml.find("<version>2</version>"), std::string::npos);
    EXPECT_NE(xml.find("<game name=\"set\">"), std::string::npos) << xml;
    // The file as it is: its size, CRC32, MD5 and SHA-1.
    EXPECT_NE(xml.find("<game name=\"abc\">\n\t\t<description>abc</description>\n\t\t<rom name=\"abc.sfc\" size=\"3\" "
                       "crc=\"352441c2\" md5=\"900150983cd24fb0d6963f7d28e17f72\" "
                       "sha1=\"a9993e364706816aba3e25717850c26c9cd0d89d\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<rom name=\"headered.smc\" size=\"66048\""), std::string::npos) << xml;
    dat::dat_list read_back;
    ASSERT_TRUE(read_back.add_file(list).ok());
    EXPECT_EQ(read_back.game_count(), 3u);
    EXPECT_EQ(read_back.roms().size(), 4u);

    const tool_run::run verified = yakrotool({"verify", "--dat", list, "-r", f.games});
    EXPECT_EQ(verified.code, 0) << verified.out << verified.err;
    EXPECT_TRUE(verified.err.ends_with("verified 4, checksum ok 0, bad checksum 0, unknown 0, unreadable 0\n"))
        << verified.err;
    // Without -o the list goes to standard output.
    EXPECT_EQ(yakrotool({"dat", "-r", "--name", "Mine", "--version", "2", f.games}).out, xml);
}

// The list is never written over a file the run reads, nor over another without --force.
TEST(dat, TheListIsNeverWrittenOverAnInputAndReplacesAFileOnlyWithForce) {
    folder f;
    const std::string existing = f.dir / "old.xml";
    write_file(existing, "keep");
    const tool_run::run image = yakrotool({"dat", "-f", "-o", f.games + "/headered.smc", f.games});
    EXPECT_EQ(image.code, 2);
    EXPECT_NE(image.err.find("is one of the files this run reads"), std::string::npos) << image.err;
    const tool_run::run old = yakrotool({"dat", "-o", existing, f.games});
    EXPECT_EQ(old.code, 2);
    EXPECT_NE(old.err.find("already exists; --force replaces it"), std::string::npos) << old.err;
    EXPECT_EQ(read_file(existing), "keep");
    EXPECT_EQ(yakrotool({"dat", "-f", "-o", existing, f.games}).code, 0);
    EXPECT_NE(read_file(existing).find("<game name=\"headered\">"), std::string::npos);
    EXPECT_EQ(yakrotool({"dat"}).code, 2);
}

}  // namespace
