#include "tool/yakrotool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/rom_list.h"
#include "support/fixtures.h"

namespace {

using fixtures::rom_image;

struct run {
    int code;
    std::string out;
    std::string err;
};

run yakrotool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = tool::yakrotool(arguments, out, err, false);
    return {code, out.str(), err.str()};
}

TEST(yakrotool, InfoPrintsTheDetailsPanelAndGoesOnPastUnreadableFiles) {
    fixtures::temp_dir dir;
    rom_image{.title = "QUOTE\"\\ CAF\xc9         "}.writeto(dir / "a.smc");
    rom_image{.size = 0x8000, .header_offset = 0x7FC0}.writeto(dir / "b.smc");
    std::filesystem::create_directory(dir / "dir.smc");

    const run text = yakrotool({"info", dir / "a.smc", dir / "dir.smc", dir / "b.smc"});
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(text.out,
              "file: " + dir / "a.smc" +
                  "\ntitle: QUOTE\"\\ CAF\xc9         \nromtype: ROM and Save RAM\nsize: 8 MBits\nsramsize: 64 Kbits\n"
                  "backupram: No Saved File Exists\nwarning: \n\n"
                  "file: " +
                  dir / "b.smc" +
                  "\ntitle: SUPER TEST GAME      \nromtype: ROM and Save RAM\nsize: 8 MBits\nsramsize: 64 Kbits\n"
                  "backupram: No Saved File Exists\nwarning: ** WARNING ** NO HEADER\n\n");
    EXPECT_EQ(text.err, "yakrotool: " + dir / "dir.smc" + ": Is a directory\n");

    const run json = yakrotool({"info", "--json", dir / "a.smc", dir / "b.smc"});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(
        json.out,
        "{\"file\":\"" + dir / "a.smc" +
            "\",\"title\":\"QUOTE\\\"\\\\ CAF\xc3\x89         \",\"romtype\":\"ROM and Save RAM\",\"size\":\"8 MBits\","
            "\"sramsize\":\"64 Kbits\",\"backupram\":\"No Saved File Exists\",\"warning\":\"\",\"headeroffset\":33216,"
            "\"headerok\":true,\"noheader\":false}\n"
            "{\"file\":\"" +
            dir / "b.smc" +
            "\",\"title\":\"SUPER TEST GAME      \",\"romtype\":\"ROM and Save RAM\",\"size\":\"8 MBits\","
            "\"sramsize\":\"64 Kbits\",\"backupram\":\"No Saved File Exists\",\"warning\":\"** WARNING **\\r\\nNO "
            "HEADER\","
            "\"headeroffset\":32704,\"headerok\":true,\"noheader\":true}\n");
}

TEST(yakrotool, FileNamesInTextLinesCannotAddOrSplitLines) {
    fixtures::temp_dir dir;
    rom_image{}.writeto(dir / "two\nlines\\.smc");
    std::filesystem::create_directory(dir / "odd\x01\xff.smc");
    const run text = yakrotool({"info", dir / "two\nlines\\.smc", dir / "odd\x01\xff.smc"});
    EXPECT_EQ(text.code, 1);
    EXPECT_TRUE(text.out.starts_with("file: " + dir / "two\\x0alines\\\\.smc\ntitle: ")) << text.out;
    EXPECT_EQ(text.err, "yakrotool: " + dir / "odd\\x01\\xff.smc: Is a directory\n");
}

TEST(yakrotool, ListWritesTheSameBytesAsTheDialogAndKeepsAnExistingFile) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    rom_image{}.writeto(dir / "games/a.smc");
    rom_image{}.writeto(dir / "games/b.bin");
    const std::string snes = report::rom_list(dir / "games", {"a.smc"});
    const std::string all = report::rom_list(dir / "games", {"a.smc", "b.bin"});

    const run to_stdout = yakrotool({"list", "--output", "-", dir / "games"});
    EXPECT_EQ(to_stdout.code, 0);
    EXPECT_EQ(to_stdout.out, snes);

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(yakrotool({"list", "games"}).code, 0);
    std::filesystem::current_path(previous);
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), snes);

    const run kept = yakrotool({"list", "--all", "--output", dir / "sneslist.txt", dir / "games"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_EQ(kept.err, dir / "sneslist.txt" + " already exists !\n");
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), snes);

    EXPECT_EQ(yakrotool({"list", "--all", "--force", "--output", dir / "sneslist.txt", dir / "games"}).code, 0);
    EXPECT_EQ(fixtures::read_file(dir / "sneslist.txt"), all);
}

TEST(yakrotool, ReportsFailuresAndWrongUsage) {
    fixtures::temp_dir dir;
    const struct {
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"info"}, 2},
        {{"info", "--xml", "a"}, 2},
        {{"list"}, 2},
        {{"list", "--output"}, 2},
        {{"list", "a", "b"}, 2},
        {{"list", dir / "nothere"}, 1},
        {{"list", "--output", dir / "missing/list.txt", dir.path()}, 1},
        {{"list", "--output", "", dir.path()}, 1},
        {{"info", dir / "nothere.smc"}, 1},
    };
    for (const auto& c : cases) {
        const run r = yakrotool(c.arguments);
        EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.arguments);
        EXPECT_FALSE(r.err.empty()) << ::testing::PrintToString(c.arguments);
    }
    EXPECT_EQ(yakrotool({"--version"}).out, "YAKRO Loader v0.6\n");
    EXPECT_EQ(yakrotool({"--help"}).code, 0);
}

}  // namespace
