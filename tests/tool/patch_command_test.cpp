// yakrotool patch as a user runs it: chains, the outputs it never writes over, what it tells, the
// lists, archives, a run cut off, and the patches info finds beside an image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"
#include "support/patch_builders.h"
#include "tool/tool_run.h"

namespace {

namespace make = patch_builders;
using fixtures::read_file;
using fixtures::write_file;
using patch_builders::random_bytes;
using patch_builders::translated;
using tool_run::yakrotool;

// The names in a folder, so that a refused run is seen to leave nothing, not even a temporary.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// An image, a first step (an IPS), a second made for the first's result (a BPS), and what they
// make, in a folder of patches beside the image's.
struct patch_set {
    fixtures::temp_dir dir;
    std::string image = random_bytes(64 * 1024, 1);
    std::string after_ips = [this] {
        std::string changed = image;
        changed.replace(100, 5, "HELLO");
        return changed;
    }();
    // The BPS reads its first kilobyte from its source and gives the rest as its own bytes.
    std::string target = after_ips.substr(0, 1000) + translated(after_ips, 2).substr(1000);
    std::string image_path = dir / "Game (USA).sfc";
    std::string ips_path = dir / "patches/Game (T-En).ips";
    std::string bps_path = dir / "patches/fixes.bps";
    patch_set() {
        std::filesystem::create_directory(dir / "patches");
        write_file(image_path, image);
        write_file(ips_path, make::ips{}.record(100, "HELLO").end());
        write_file(bps_path, make::bps{}.source_read(1000).target_read(target.substr(1000)).make(after_ips, target));
    }
    std::string default_output() const { return dir / "patches/Game (T-En).sfc"; }
};

TEST(patch, AChainIsAppliedInOrderBesideTheFirstPatchAndTheInputsAreKept) {
    patch_set set;
    const tool_run::run ran = yakrotool({"patch", set.image_path, set.ips_path, set.bps_path});
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(ran.out, "patched\t" + set.default_output() + "\t\n");
    EXPECT_TRUE(read_file(set.default_output()) == set.target);
    EXPECT_TRUE(read_file(set.image_path) == set.image);
    EXPECT_EQ(names_in(set.dir / "patches"),
              (std::vector<std::string>{"Game (T-En).ips", "Game (T-En).sfc", "fixes.bps"}));
}

// Whatever step is refused, nothing is written; a patch for another image or an image already
// patched is 1, a damaged patch 2 with the byte where it breaks.
TEST(patch, ARefusedStepWritesNothingAndSaysWhy) {
    patch_set set;
    const std::string target_path = set.dir / "target.sfc", damaged = set.dir / "patches/damaged.bps";
    write_file(target_path, set.target);
    std::string bytes = read_file(set.bps_path);
    bytes[30] = static_cast<char>(bytes[30] ^ 1);
    write_file(damaged, bytes);
    write_file(set.dir / "patches/empty.ips", "");
    const std::string other = set.dir / "patches/other.ips";
    write_file(other, make::ips{}.record(200, "Z").end());
    const struct {
        const char* name;
        std::vector<std::string> patches;
        std::string image;
        int code;
        std::string told;
    } cases[] = {
        {"a second step for another image",
         {set.ips_path, other, set.bps_path},
         set.image_path,
         1,
         set.bps_path + ": made for another image"},
        {"an image patched already", {set.bps_path}, target_path, 1, set.bps_path + ": already patched"},
        {"a damaged patch",
         {set.ips_path, damaged},
         set.image_path,
         2,
         damaged + ": byte " + std::to_string(bytes.size() - 4) + ": the patch is damaged"},
        {"an empty patch",
         {set.dir / "patches/empty.ips"},
         set.image_path,
         2,
         set.dir / "patches/empty.ips: byte 0: not a patch"},
        {"a patch that is not there",
         {set.dir / "patches/gone.ips"},
         set.image_path,
         2,
         set.dir / "patches/gone.ips: "},
    };
    const std::vector<std::string> before = names_in(set.dir / "patches");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments{"patch", "-o", set.dir / "patches/out.sfc", row.image};
        arguments.insert(arguments.end(), row.patches.begin(), row.patches.end());
        const tool_run::run ran = yakrotool(arguments);
        EXPECT_EQ(ran.code, row.code);
        EXPECT_EQ(ran.out, "");
        EXPECT_NE(ran.err.find("yakrotool: " + row.told), std::string::npos) << ran.err;
        EXPECT_NE(ran.err.find("nothing written"), std::string::npos) << ran.err;
        EXPECT_EQ(names_in(set.dir / "patches"), before);
    }
}

// OUT is never the image or a patch, whatever names it; an existing other file only with -f.
TEST(patch, TheOutputIsNeverAnInputAndReplacesAFileOnlyWithForce) {
    patch_set set;
    const std::string existing = set.dir / "existing.sfc", soft = set.dir / "Game (USA).ips";
    write_file(existing, "keep me");
    std::filesystem::create_symlink(set.ips_path, set.dir / "link.sfc");
    write_file(soft, read_file(set.ips_path));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int code;
        std::string told;
    } cases[] = {
        {"an existing file", {"-o", existing, set.image_path, set.ips_path}, 2, "already exists; --force replaces it"},
        {"the image, with --force",
         {"-f", "-o", set.image_path, set.image_path, set.ips_path},
         2,
         "is one of the files this run reads"},
        {"a link to a patch, with --force",
         {"-f", "-o", set.dir / "link.sfc", set.image_path, set.ips_path},
         2,
         "is one of the files this run reads"},
        {"the image beside its patch of the same name",
         {"-f", set.image_path, soft},
         2,
         "is one of the files this run reads"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments{"patch"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const tool_run::run ran = yakrotool(arguments);
        EXPECT_EQ(ran.code, row.code);
        EXPECT_NE(ran.err.find(row.told), std::string::npos) << ran.err;
    }
    EXPECT_EQ(read_file(existing), "keep me");
    EXPECT_TRUE(read_file(set.image_path) == set.image);
    EXPECT_EQ(read_file(set.ips_path), read_file(soft));
    EXPECT_EQ(yakrotool({"patch", "-f", "-o", existing, set.image_path, set.ips_path}).code, 0);
    EXPECT_TRUE(read_file(existing) == set.after_ips);
}

// A headered image and a patch of its headerless image give the headerless target, which the
// list then knows; the JSON record tells how each patch was applied.
TEST(patch, AHeaderedImageGivesTheTargetThatTheListKnows) {
    patch_set set;
    const std::string headered = set.dir / "headered.smc", out = set.dir / "out.sfc";
    write_file(headered, std::string(512, '\0') + set.after_ips);
    const std::string list = set.dir / "hacks.dat";
    write_file(list, "clrmamepro ( name Hacks )\ngame ( name \"Game (T-En)\" rom ( name \"Game (T-En).sfc\" size " +
                         std::to_string(set.target.size()) + " crc " + hand_built::crc32_hex(set.target) + " ) )\n");
    const tool_run::run ran = yakrotool({"patch", "--json", "--dat", list, "-o", out, headered, set.bps_path});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(read_file(out) == set.target);
    EXPECT_NE(ran.out.find("\"patches\":[{\"file\":\"" + set.bps_path +
                           "\",\"format\":\"BPS\",\"applied_to\":\"image without copier header\",\"source_crc32\":\"" +
                           hand_built::crc32_hex(set.after_ips) + "\",\"target_crc32\":\"" +
                           hand_built::crc32_hex(set.target) + "\"}]"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("\"crc32\":\"" + hand_built::crc32_hex(set.target) + "\""), std::string::npos);
    EXPECT_NE(ran.out.find("\"copierheader\":false,\"game\":\"Game (T-En)\"}"), std::string::npos) << ran.out;
    // A list that does not know the result says so, and the result is kept.
    const tool_run::run unknown = yakrotool({"patch", "-f", "--dat", list, "-o", out, set.image_path, set.ips_path});
    EXPECT_EQ(unknown.code, 0);
    EXPECT_EQ(unknown.err, "yakrotool: " + out + ": no list names the patched image\n");
    EXPECT_TRUE(read_file(out) == set.after_ips);
    // An IPS over a headered file is told so.
    const tool_run::run ips = yakrotool({"patch", "-f", "-o", out, headered, set.ips_path});
    EXPECT_NE(ips.err.find("an IPS names no base"), std::string::npos) << ips.err;
}

TEST(patch, TheImageMayBeTheOneImageOfAnArchive) {
    patch_set set;
    for (const bool seven_zip : {false, true}) {
        SCOPED_TRACE(seven_zip);
        const std::string archive = set.dir / (seven_zip ? "game.7z" : "game.zip");
        hand_built::write_archive(archive, seven_zip, {{"Game (USA).smc", set.image}, {"readme.txt", "hello"}});
        const std::string out = set.dir / (seven_zip ? "from7z.sfc" : "fromzip.sfc");
        const tool_run::run ran = yakrotool({"patch", "-o", out, archive, set.ips_path, set.bps_path});
        EXPECT_EQ(ran.code, 0) << ran.err;
        EXPECT_TRUE(read_file(out) == set.target);
    }
    const std::string two = set.dir / "two.zip";
    hand_built::write_archive(two, false, {{"a.sfc", set.image}, {"b.sfc", set.image}});
    const tool_run::run ran = yakrotool({"patch", "-o", set.dir / "two.sfc", two, set.ips_path});
    EXPECT_EQ(ran.code, 2);
    EXPECT_NE(ran.err.find("2 entries named like images"), std::string::npos) << ran.err;
}

// Killed at any moment, a run leaves either no output or the whole one, never part of it; the
// next run finishes and leaves no temporary behind.
TEST(patch, ARunCutOffLeavesNoPartialOutput) {
    patch_set set;
    const std::string big = random_bytes(4 << 20, 3), big_target = translated(big, 4);
    write_file(set.image_path, big);
    const std::string bps = set.dir / "big.bps", out = set.dir / "out/Game.sfc";
    write_file(bps, make::bps{}.target_read(big_target).make(big, big_target));
    std::filesystem::create_directory(set.dir / "out");
    std::mt19937 random(5);
    for (int round = 0; round < 24; ++round) {
        std::filesystem::remove(out);
        tool_run::cut_off_at_random({"patch", "-o", out, set.image_path, bps}, round % 2 ? SIGKILL : SIGTERM, random,
                                    std::chrono::microseconds(60000));
        if (std::filesystem::exists(out)) {
            EXPECT_TRUE(read_file(out) == big_target) << round;
        }
    }
    std::filesystem::remove(out);
    EXPECT_EQ(yakrotool({"patch", "-o", out, set.image_path, bps}).code, 0);
    EXPECT_EQ(names_in(set.dir / "out"), std::vector<std::string>{"Game.sfc"});
}

// info tells each patch beside an image under its stem: a BPS for it, a UPS for another image,
// an IPS, which names no base, and a BPS whose target the image is.
TEST(patch, InfoTellsHowThePatchesBesideAnImageFit) {
    patch_set set;
    const std::string games = set.dir / "games";
    std::filesystem::create_directory(games);
    write_file(games + "/Game.sfc", set.after_ips);
    write_file(games + "/Game.bps", read_file(set.bps_path));
    write_file(games + "/GAME.ups", make::ups(set.image, set.target));
    write_file(games + "/Game.ips", read_file(set.ips_path));
    write_file(games + "/Done.sfc", set.target);
    write_file(games + "/Done.BPS", read_file(set.bps_path));
    write_file(games + "/Done (b).bps", read_file(set.bps_path));
    const tool_run::run ran = yakrotool({"info", games + "/Game.sfc", games + "/Done.sfc"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_NE(ran.out.find("patch: GAME.ups: for another image\npatch: Game.bps: fits\n"
                           "patch: Game.ips: unknown (an IPS names no base)\n\n"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("patch: Done.BPS: already applied\n\n"), std::string::npos) << ran.out;
    const tool_run::run json = yakrotool({"info", "--json", games + "/Done.sfc"});
    EXPECT_NE(json.out.find("\"patches\":[{\"file\":\"Done.BPS\",\"fit\":\"already applied\"}]"), std::string::npos)
        << json.out;
}

}  // namespace
