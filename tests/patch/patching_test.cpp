/*
 * Applies small patches, built in memory by patch_builders, to files held in strings, and checks
 * the verdict, the reported place and the bytes that come out. Since apply_patch changes the
 * string it is given, a test hands it a copy and then compares that copy: with the target after an
 * applied patch, with the input after a refused or broken one. BPS and UPS patches name their
 * source and target by size and CRC32, which lets a file be refused or matched without its header;
 * IPS has no such check. The last test asks fit_of for the same judgement without applying.
 */
#include "patch/patching.h"

#include <gtest/gtest.h>

#include <random>

#include "digest/crc32.h"
#include "patch/ips_patch.h"
#include "support/patch_builders.h"

namespace {

namespace make = patch_builders;
using patch::step_verdict;
using patch_builders::random_bytes;
using patch_builders::translated;

class patching : public ::testing::Test {
   protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing CRC32 shows as this
    // one failure and not as a row of wrong verdicts.
    void SetUp() override { ASSERT_TRUE(digest::crc32_available().ok()); }
};

struct ips_case {
    const char* name;
    std::string file;
    std::string patch;
    std::string result;
};

TEST_F(patching, IpsRecordsRunsGrowthAndTheMarkersEnds) {
    const std::string eight = "abcdefgh";
    // Records are laid on in patch order: XYZ at 1 makes aXYZefgh, then q at 2 makes aXqZefgh. A
    // record at 10 over 8 bytes leaves offsets 8 and 9 as zeros. The offset 0x454F46 is spelled
    // with the same three bytes as the end marker "EOF", so a reader that stops at the first such
    // bytes would lose the records "at" and "B" in the last row; the row before it stops one
    // offset short of that.
    const ips_case cases[] = {
        {"plain records, a later over an earlier", eight, make::ips{}.record(1, "XYZ").record(2, "q").end(),
         "aXqZefgh"},
        {"a run of 0xFFFF bytes grows the file", eight, make::ips{}.run(4, 0xFFFF, 'r').end(),
         "abcd" + std::string(0xFFFF, 'r')},
        {"a record past the end leaves a zero gap", eight, make::ips{}.record(10, "zz").end(),
         eight + std::string(2, '\0') + "zz"},
        {"a size after the marker cuts the file", eight, make::ips{}.record(0, "A").end(make::big_endian(3, 3)), "Abc"},
        {"a JSON object after the marker is passed over", eight, make::ips{}.record(0, "J").end("{\"title\": \"x\"}\n"),
         "Jbcdefgh"},
        {"a record just before 0x454F46", eight, make::ips{}.record(0x454F45, "s").end(),
         eight + std::string(0x454F45 - 8, '\0') + "s"},
        {"a record at 0x454F46, then more, then the end", eight,
         make::ips{}.record(0x454F46, "at").record(0, "B").end(), "Bbcdefgh" + std::string(0x454F46 - 8, '\0') + "at"},
    };
    for (const ips_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = row.file;
        const patch::patch_step step = patch::apply_patch(row.patch, file);
        ASSERT_EQ(step.verdict, step_verdict::applied) << step.problem.place() << ": " << step.problem.reason();
        EXPECT_EQ(step.format, patch::patch_format::ips);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print strings of up to several
        // megabytes.
        EXPECT_TRUE(file == row.result);
    }
}

// A BPS with every action: a backward SourceCopy, and a TargetCopy that overlaps what it writes,
// so that a repeated run of a non-zero byte comes out of one byte.
TEST_F(patching, BpsActionsMakeTheTarget) {
    // The target is put together by hand, piece by piece, and the actions below must name the same
    // pieces in the same order: a change to one side needs the same change to the other.
    const std::string source = random_bytes(4096, 1);
    std::string target = source.substr(0, 100);                                // SourceRead
    target += "NEW BYTES";                                                     // TargetRead
    target += source.substr(3000, 200);                                        // SourceCopy forward
    target += source.substr(50, 30);                                           // SourceCopy backward
    target += std::string(1, target.back()) + std::string(64, target.back());  // TargetCopy, overlapping
    target += target.substr(10, 20);                                           // TargetCopy from far back
    make::bps built;
    built.source_read(100).target_read("NEW BYTES").source_copy(200, 3000).source_copy(30, 50);
    // These are the 339 bytes written before the first TargetCopy. That one copies offset 338 to
    // 339; the next starts reading at 339, the byte just written, and stays one byte behind its
    // own writing for 64 bytes. A block copy that does not allow for the overlap would read bytes
    // not yet written.
    const auto written_so_far = static_cast<std::int64_t>(100 + 9 + 200 + 30);
    built.target_copy(1, written_so_far - 1).target_copy(64, written_so_far).target_copy(20, 10);
    std::string file = source;
    const patch::patch_step step = patch::apply_patch(built.make(source, target), file);
    ASSERT_EQ(step.verdict, step_verdict::applied) << step.problem.place() << ": " << step.problem.reason();
    EXPECT_EQ(step.base, patch::patch_base::whole_file);
    EXPECT_TRUE(file == target);
}

TEST_F(patching, UpsGrowsAndShrinksAndIsNotUndone) {
    const std::string source = random_bytes(2048, 2);
    // One target gains 500 bytes at its end and the other is cut to 1500, so the file's length has
    // to change both ways. The list lives until the loop ends, which keeps the reference valid.
    for (const std::string& target :
         {translated(source, 3) + random_bytes(500, 4), translated(source, 5).substr(0, 1500)}) {
        SCOPED_TRACE(target.size());
        const std::string ups = make::ups(source, target);
        std::string file = source;
        ASSERT_EQ(patch::apply_patch(ups, file).verdict, step_verdict::applied);
        EXPECT_TRUE(file == target);
        // Applied once more, the same XORs would make the source again: the target is refused.
        EXPECT_EQ(patch::apply_patch(ups, file).verdict, step_verdict::already_patched);
        EXPECT_TRUE(file == target);
    }
}

// A copier header is 512 bytes before whole kilobytes: a patch for the image without it is
// applied to that image, a patch made from the headered file to the whole file; each gives its
// target, a header only where the target has one.
TEST_F(patching, TheCopierHeaderIsHandledByTheSourceThePatchNames) {
    // With its header the file has 8704 bytes, which is 512 more than a multiple of 1024.
    const std::string image = random_bytes(8192, 6), header(512, '\x01');
    const std::string headered = header + image, patched = translated(image, 7);
    struct header_case {
        const char* name;
        std::string patch;
        patch::patch_base base;
        std::string result;
    };
    // The first two patches name the size and CRC32 of the bare image, so they fit only once the
    // 512 bytes are set aside, and the result has no header. The third names the headered file:
    // its source_read(512) carries the header over into the target.
    const header_case cases[] = {
        {"a BPS of the headerless image", make::bps{}.target_read(patched).make(image, patched),
         patch::patch_base::image_without_header, patched},
        {"a UPS of the headerless image", make::ups(image, patched), patch::patch_base::image_without_header, patched},
        {"a BPS made from the headered file",
         make::bps{}.source_read(512).target_read(patched).make(headered, header + patched),
         patch::patch_base::whole_file, header + patched},
    };
    for (const header_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = headered;
        const patch::patch_step step = patch::apply_patch(row.patch, file);
        ASSERT_EQ(step.verdict, step_verdict::applied) << step.problem.reason();
        EXPECT_EQ(step.base, row.base);
        EXPECT_TRUE(file == row.result);
    }
    // An IPS names no base: the file as it is, and its header is noted.
    std::string file = headered;
    // The offset counts from the start of the file, header included, so 512 is the first byte of
    // the image. Were the header skipped first, the byte would land at 1024 of the file.
    const patch::patch_step ips = patch::apply_patch(make::ips{}.record(512, "I").end(), file);
    EXPECT_EQ(ips.verdict, step_verdict::applied);
    EXPECT_TRUE(ips.ips_over_header);
    EXPECT_EQ(file[512], 'I');
}

TEST_F(patching, APatchForAnotherImageOrAWrongResultIsRefusedAndTheFileKept) {
    const std::string image = random_bytes(4096, 8), other = random_bytes(4096, 9), target = translated(image, 10);
    // The first 4000 bytes are the right ones, so this file differs from the patch's source by its
    // missing end.
    const std::string shorter = image.substr(0, 4000);
    struct refusal_case {
        const char* name;
        std::string file;
        std::string patch;
        step_verdict verdict;
    };
    // In the already patched row the file is the target itself, which tells it apart from a file
    // the patch knows nothing of. In the last row the source fits, but the CRC32 named for the
    // target has one bit flipped, so the fault can show only after the target is made; even then
    // the file must keep its old bytes.
    const refusal_case cases[] = {
        {"a BPS of another image", other, make::bps{}.target_read(target).make(image, target),
         step_verdict::for_another_image},
        {"a UPS of another image", other, make::ups(image, target), step_verdict::for_another_image},
        {"a BPS of an image of another size", shorter, make::bps{}.target_read(target).make(image, target),
         step_verdict::for_another_image},
        {"a BPS applied already", target, make::bps{}.target_read(target).make(image, target),
         step_verdict::already_patched},
        {"a BPS whose result is not the target it names", image,
         make::bps{}.target_read(target).make(image, target, make::crc(target) ^ 1), step_verdict::target_differs},
    };
    for (const refusal_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = row.file;
        EXPECT_EQ(patch::apply_patch(row.patch, file).verdict, row.verdict);
        EXPECT_TRUE(file == row.file);
    }
}

// Each damage is corrupt at the byte where it shows, and leaves the file as it was.
TEST_F(patching, ADamagedPatchIsBrokenAtTheByteWhereItShows) {
    const std::string image = random_bytes(1024, 11), target = translated(image, 12);
    const std::string good_bps = make::bps{}.target_read(target).make(image, target);
    // Byte 20 lies in the body, but the change is noticed by the patch's own CRC32, the last four
    // bytes, so the expected place is the size less 4.
    std::string flipped = good_bps;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x40);
    // A BPS whose body is wrong but whose own CRC32 is right, so that the damage itself shows.
    const auto bps_body = [&](std::string_view body, std::string_view made = {}) {
        return make::bps{}.raw(body).make(image, made.empty() ? std::string_view(target) : made);
    };
    // This is the offset of the first action: four bytes of magic, the source and target sizes,
    // both 1024 here, and one byte for a metadata length of zero.
    const std::string bps_header_size = std::to_string(4 + make::number(1024).size() * 2 + 1);
    struct broken_case {
        const char* name;
        std::string patch;
        std::string place;
    };
    // Five bytes of magic and three of offset put the record's two-byte size at 8 and 9; keeping
    // nine bytes cuts it in half, and the place is where the size starts.
    const std::string ips_cut = make::ips{}.record(0, "abc").bytes.substr(0, 9);
    // The first hunk starts here, after the magic and the two sizes. Putting the number 5000 in at
    // this point makes it skip far past both 1024-byte ends, and the patch's CRC32 is made anew so
    // that it does not hide the damage.
    const std::size_t ups_body = 4 + make::number(image.size()).size() + make::number(target.size()).size();
    // A BPS action is a number holding (length - 1) << 2 | kind. So 2 is a SourceCopy of one byte,
    // and the 3 after it means one step back, before the source's start; 3 is a TargetCopy of one
    // byte, with nothing written yet. The number 1 with "x" writes one byte of 1024 and then the
    // actions run out, two bytes after the header. For IPS, a whole record of three bytes ends at
    // 5 + 3 + 2 + 3 = 13, where the missing marker is noticed.
    const broken_case cases[] = {
        {"an empty file", "", "byte 0"},
        {"unknown magic", "PATHC" + std::string(20, 'x'), "byte 0"},
        {"an IPS cut inside a record's size", ips_cut, "byte 8"},
        {"an IPS without its end marker", make::ips{}.record(0, "abc").bytes, "byte 13"},
        {"an IPS run of no bytes", make::ips{}.record(0, "a").run(4, 0, 'z').end(), "byte 11"},
        {"an IPS record past 16 MiB", make::ips{}.record(0xFFFFFE, "abc").end(), "byte 5"},
        {"an IPS size to cut to past 16 MiB", make::ips{}.end("\x01\x00\x01"), "byte 8"},
        {"bytes after an IPS marker that are no records", make::ips{}.end("\x01\x02"), "byte 10"},
        {"a BPS cut short", good_bps.substr(0, 10), "byte 10"},
        {"a BPS whose bytes were changed", flipped, "byte " + std::to_string(flipped.size() - 4)},
        {"a BPS number running into the footer", bps_body("\x01"), "byte " + bps_header_size},
        {"a BPS that writes past its target", bps_body(make::number((2000 - 1) << 2 | 1)), "byte " + bps_header_size},
        {"a BPS SourceCopy before the source", bps_body(make::number(2) + make::number(3)), "byte " + bps_header_size},
        {"a BPS TargetCopy of what is not written", bps_body(make::number(3) + make::number(0)),
         "byte " + bps_header_size},
        {"a BPS whose actions end early", bps_body(make::number(1) + "x"),
         "byte " + std::to_string(std::stoul(bps_header_size) + 2)},
        {"a UPS hunk past both ends",
         make::with_patch_crc(make::ups(image, target).replace(ups_body, 0, make::number(5000))),
         "byte " + std::to_string(ups_body)},
    };
    for (const broken_case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string file = image;
        const patch::patch_step step = patch::apply_patch(row.patch, file);
        EXPECT_EQ(step.verdict, step_verdict::broken);
        EXPECT_TRUE(step.problem.is_corrupt());
        EXPECT_EQ(step.problem.place(), row.place) << step.problem.reason();
        EXPECT_FALSE(step.problem.reason().empty());
        EXPECT_TRUE(file == image);
    }
}

// The answer depends on the file as well as the patch: one BPS fits the image with or without 512
// bytes before it, yet not another image. An IPS can only give unknown, since it holds nothing to
// compare the file with.
TEST_F(patching, AFitIsToldWithoutApplying) {
    const std::string image = random_bytes(4096, 13), target = translated(image, 14), other = random_bytes(4096, 15);
    const std::string headered = std::string(512, '\0') + image;
    const std::string bps = make::bps{}.target_read(target).make(image, target);
    EXPECT_EQ(patch::fit_of(bps, image), patch::patch_fit::fits);
    EXPECT_EQ(patch::fit_of(bps, headered), patch::patch_fit::fits);
    EXPECT_EQ(patch::fit_of(make::ups(image, target), target), patch::patch_fit::already_applied);
    EXPECT_EQ(patch::fit_of(bps, other), patch::patch_fit::for_another_image);
    EXPECT_EQ(patch::fit_of(make::ips{}.end(), image), patch::patch_fit::unknown);
    EXPECT_EQ(patch::fit_of(bps.substr(0, 30), image), patch::patch_fit::broken);
}

}  // namespace
