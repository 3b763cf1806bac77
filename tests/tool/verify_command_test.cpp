#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::rom_image;

using hand_built::write_archive;
using tool_run::run;
using tool_run::yakrotool;

// Stores the image's own 16-bit sum (plain, for a power-of-two image; or as the test gives it) as
// the checksum of the record at record_at, with its complement. The pair's four bytes add up to
// 0x1FE whatever it holds, so storing it leaves the sum as it was.
std::string with_checksum(std::string image, std::size_t record_at, std::uint16_t sum) {
    const auto complement = static_cast<std::uint16_t>(~sum);
    image[record_at + 0x1C] = static_cast<char>(complement & 0xFF);
    image[record_at + 0x1D] = static_cast<char>(complement >> 8);
    image[record_at + 0x1E] = static_cast<char>(sum & 0xFF);
    image[record_at + 0x1F] = static_cast<char>(sum >> 8);
    return image;
}

std::uint64_t byte_sum(const std::string& bytes, std::size_t from, std::size_t to) {
    std::uint64_t sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<unsigned char>(bytes[i]);
    return sum;
}

// The collection of the tests: images with a right and a wrong checksum, one of 12 Mbit, one
// behind a copier header, a file that is no image, and a DAT that names some of them.
struct collection {
    fixtures::temp_dir dir;
    collection() {
        const std::string plain = rom_image{.size = 0x10000, .header_offset = 0x7FC0, .title = "RIGHT SUM"}.bytes();
        fixtures::write_file(
            dir / "right.smc",
            with_checksum(plain, 0x7FC0, static_cast<std::uint16_t>(byte_sum(plain, 0, plain.size()))));
        rom_image{.size = 0x10000, .header_offset = 0x7FC0, .title = "WRONG SUM"}.writeto(dir / "wrong.smc");
        // 12 Mbit: its first 8 Mbit once, the 4 Mbit after them twice.
        const std::string big = rom_image{.size = 0x180000, .header_offset = 0x7FC0, .title = "TWELVE MBIT"}.bytes();
        const std::uint64_t twelve = byte_sum(big, 0, 0x100000) + 2 * byte_sum(big, 0x100000, 0x180000);
        fixtures::write_file(dir / "twelve.sfc", with_checksum(big, 0x7FC0, static_cast<std::uint16_t>(twelve)));
        const std::string image = rom_image{.size = 0x10000, .header_offset = 0x7FC0, .title = "COPIER"}.bytes();
        fixtures::write_file(
            dir / "copier.smc",
            std::string(512, '\0') +
                with_checksum(image, 0x7FC0, static_cast<std::uint16_t>(byte_sum(image, 0, image.size()))));
        fixtures::write_file(dir / "readme.smc", "not an image at all\n");
        fixtures::write_file(dir / "games.dat", R"dat(<?xml version="1.0"?>
<datafile>
  <header><name>Test DAT</name></header>
  <game name="Right Game (E)"><rom name="Right Game (E).smc" size="65536" crc="00000000" sha1="6EF372B84661B96CD98D58F11ACD9C685EC4AAEE"/></game>
  <machine name="Twelve Game (U)"><rom name="Twelve Game (U).sfc" size="1572864" crc="85A5103A"/></machine>
  <game name="Missing Game (J)"><rom name="Missing Game (J).smc" size="65536" crc="00000000"/></game>
</datafile>
)dat");
    }
};

// The digests of the fixtures, computed once with Python's zlib.crc32 and hashlib.sha1 (and
// sha1sum) over the images (the files without a copier header).
constexpr const char* right_crc = "e2b3c977";
constexpr const char* right_sha1 = "6ef372b84661b96cd98d58f11acd9c685ec4aaee";
constexpr const char* twelve_crc = "85a5103a";
constexpr const char* twelve_sha1 = "95d2eca2fe14b2b3026876cc5b15aa5c00930996";
constexpr const char* copier_crc = "85428765";
constexpr const char* copier_sha1 = "01d8dad9898177b2b3eadb8f08cf523d850ec88b";
constexpr const char* readme_crc = "ed5861e0";
constexpr const char* readme_sha1 = "2465aaa1d75ab243db1e5dc96bb8f3d00a223ee8";

// Verified is what a list names; the rest is judged by its checksum. The summary tells what the
// list's games the images cover, and how many are named otherwise than the list names them.
TEST(verify, SortsEachImageIntoItsClassByTheDatAndTheChecksum) {
    collection c;
    fixtures::write_file(c.dir / "Right Game (E).smc", fixtures::read_file(c.dir / "right.smc"));
    const run r = yakrotool({"verify", "--dat", c.dir / "games.dat", "--missing", c.dir.path()});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "copier.smc" + "\t-\n" +                        //
                         "unknown\t" + c.dir / "readme.smc" + "\t-\n" +                        //
                         "verified\t" + c.dir / "Right Game (E).smc" + "\tRight Game (E)\n" +  //
                         "verified\t" + c.dir / "right.smc" + "\tRight Game (E)\n" +           //
                         "verified\t" + c.dir / "twelve.sfc" + "\tTwelve Game (U)\n" +         //
                         "bad checksum\t" + c.dir / "wrong.smc" + "\t-\n" +                    //
                         "missing\tTest DAT\tMissing Game (J)\tMissing Game (J).smc\t65536\t00000000\t-\n");
    EXPECT_EQ(r.err,
              "Test DAT: have 2 of 3 games; 3 verified, 2 of them under another name; "
              "the rest: 1 checksum ok, 1 bad checksum, 1 unknown\n"
              "verified 3, checksum ok 1, bad checksum 1, unknown 1, unreadable 0, duplicates 1, not images 1\n");
    EXPECT_EQ(r.code, 1);
}

// Each image's class, sizes (the image's and the file's), digests, checksum and match, then the
// summary as the last record: JSON Lines throughout.
TEST(verify, GivesTheDigestsTheChecksumAndTheCopierHeaderInJson) {
    collection c;
    const run r = yakrotool({"verify", "-j", c.dir / "right.smc", c.dir / "twelve.sfc", c.dir / "copier.smc",
                             c.dir / "readme.smc", "--dat=" + c.dir / "games.dat"});
    const auto object = [](const std::string& file, const char* image_class, int size, const char* crc,
                           const char* sha1, bool copier, const char* checksum, const char* dat, const char* datname) {
        return "{\"file\":\"" + file + "\",\"entry\":null,\"class\":\"" + image_class +
               "\",\"size\":" + std::to_string(size) + ",\"filesize\":" + std::to_string(size + (copier ? 512 : 0)) +
               ",\"crc32\":\"" + crc + "\",\"sha1\":\"" + sha1 + "\",\"copierheader\":" + (copier ? "true" : "false") +
               ",\"checksum\":\"" + checksum + "\",\"dat\":" + dat + ",\"datname\":" + datname +
               ",\"matched\":" + (std::string(dat) == "null" ? "null" : "\"image\"") +
               ",\"named\":" + (std::string(dat) == "null" ? "null" : "false") + ",\"lists\":[" +
               (std::string(dat) == "null"
                    ? ""
                    : "{\"list\":\"Test DAT\",\"game\":" + std::string(dat) + ",\"rom\":" + datname + "}") +
               "]}\n";
    };
    EXPECT_EQ(
        r.out,
        object(c.dir / "right.smc", "verified", 65536, right_crc, right_sha1, false, "ok", "\"Right Game (E)\"",
               "\"Right Game (E).smc\"") +
            object(c.dir / "twelve.sfc", "verified", 1572864, twelve_crc, twelve_sha1, false, "ok",
                   "\"Twelve Game (U)\"", "\"Twelve Game (U).sfc\"") +
            object(c.dir / "copier.smc", "checksum ok", 65536, copier_crc, copier_sha1, true, "ok", "null", "null") +
            object(c.dir / "readme.smc", "unknown", 20, readme_crc, readme_sha1, false, "none", "null", "null") +
            "{\"summary\":{\"verified\":2,\"checksum_ok\":1,\"bad_checksum\":0,\"unknown\":1,\"unreadable\":0,"
            "\"duplicates\":0,\"orphaned_saves\":0,\"save_sizes_differ\":0,\"not_images\":0,\"companions\":0,"
            "\"directories_passed_over\":0,\"subdirectories_not_read\":0,"
            "\"lists\":[{\"name\":\"Test DAT\",\"version\":\"\",\"have\":2,\"games\":3,\"verified\":2,"
            "\"under_another_name\":2,\"rest\":{\"checksum_ok\":1,\"bad_checksum\":0,\"unknown\":1}}]}}\n");
    EXPECT_EQ(r.err, "");
}

// 0 when every image is verified (or checksum ok without a list), 1 when one is not, 2 on trouble.
TEST(verify, ExitsZeroOnlyWhenEveryImageIsVerifiedOrWithoutAListChecksumOk) {
    collection c;
    ASSERT_EQ(::mkfifo((c.dir / "pipe.smc").c_str(), 0644), 0);
    const struct {
        std::vector<std::string> arguments;
        int code;
        std::string err;
    } cases[] = {
        {{"verify", c.dir / "right.smc"}, 0, "checksum ok 1, bad checksum 0, unknown 0, unreadable 0\n"},
        {{"verify", c.dir / "wrong.smc"}, 1, "checksum ok 0, bad checksum 1, unknown 0, unreadable 0\n"},
        {{"verify", c.dir / "readme.smc"}, 1, "checksum ok 0, bad checksum 0, unknown 1, unreadable 0\n"},
        {{"verify", c.dir / "right.smc", c.dir / "pipe.smc"},
         2,
         "yakrotool: " + c.dir / "pipe.smc" +
             ": Not a regular file\nchecksum ok 1, bad checksum 0, unknown 0, unreadable 1\n"},
        {{"verify", "--dat", c.dir / "games.dat", c.dir / "right.smc"},
         0,
         "Test DAT: have 1 of 3 games; 1 verified, 1 of them under another name; the rest: 0 checksum ok, 0 bad "
         "checksum, 0 unknown\nverified 1, checksum ok 0, bad checksum 0, unknown 0, unreadable 0\n"},
        {{"verify", "--dat", c.dir / "games.dat", c.dir / "copier.smc"},
         1,
         "Test DAT: have 0 of 3 games; 0 verified, 0 of them under another name; the rest: 1 checksum ok, 0 bad "
         "checksum, 0 unknown\nverified 0, checksum ok 1, bad checksum 0, unknown 0, unreadable 0\n"},
        {{"verify", "--missing", c.dir / "right.smc"},
         2,
         "yakrotool: --missing needs --dat (try 'yakrotool verify --help')\n"},
        {{"verify"}, 2, "yakrotool: verify needs a FILE or DIR (try 'yakrotool verify --help')\n"},
    };
    for (const auto& t : cases) {
        const run r = yakrotool(t.arguments);
        EXPECT_EQ(r.code, t.code) << ::testing::PrintToString(t.arguments);
        EXPECT_EQ(r.err, t.err) << ::testing::PrintToString(t.arguments);
    }
}

TEST(verify, AMalformedDatIsToldWithItsFileAndLine) {
    collection c;
    fixtures::write_file(c.dir / "broken.dat", "<datafile>\n  <game name=\"x\">\n</datafile>\n");
    const run r = yakrotool({"verify", "--dat", c.dir / "broken.dat", c.dir / "right.smc"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.starts_with("yakrotool: " + c.dir / "broken.dat" + ":3: ")) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST(verify, ReadsTheImagesInsideZipAnd7zArchives) {
    collection c;
    std::filesystem::create_directory(c.dir / "zipped");
    write_archive(c.dir / "zipped/set.ZIP", false,
                  {{"roms/Right.smc", fixtures::read_file(c.dir / "right.smc")},
                   {"notes.txt", "not an image"},
                   {"twelve.sfc", fixtures::read_file(c.dir / "twelve.sfc")}});
    write_archive(c.dir / "zipped/copier.7z", true, {{"copier.smc", fixtures::read_file(c.dir / "copier.smc")}});
    fixtures::write_file(c.dir / "zipped/loose.smc", fixtures::read_file(c.dir / "wrong.smc"));
    const run r = yakrotool({"verify", "--dat", c.dir / "games.dat", c.dir / "zipped"});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "zipped/copier.7z:copier.smc\t-\n" + "bad checksum\t" +
                         c.dir / "zipped/loose.smc\t-\n" + "verified\t" +
                         c.dir / "zipped/set.ZIP:roms/Right.smc\tRight Game (E)\n" + "verified\t" +
                         c.dir / "zipped/set.ZIP:twelve.sfc\tTwelve Game (U)\n");
    const run json = yakrotool({"verify", "--json", c.dir / "zipped/copier.7z"});
    EXPECT_EQ(
        json.out,
        "{\"file\":\"" + c.dir / "zipped/copier.7z" +
            "\",\"entry\":\"copier.smc\",\"class\":\"checksum ok\",\"size\":65536,\"filesize\":66048,\"crc32\":\"" +
            copier_crc + "\",\"sha1\":\"" + copier_sha1 +
            "\",\"copierheader\":true,\"checksum\":\"ok\",\"dat\":null,\"datname\":null,\"matched\":null,"
            "\"named\":null,\"lists\":[]}\n{\"summary\":{\"verified\":0,\"checksum_ok\":1,\"bad_checksum\":0,"
            "\"unknown\":0,"
            "\"unreadable\":0,\"duplicates\":0,\"orphaned_saves\":0,\"save_sizes_differ\":0,\"not_images\":0,"
            "\"companions\":0,\"directories_passed_over\":0,\"subdirectories_not_read\":0,\"lists\":[]}}\n");
    EXPECT_EQ(json.code, 0);
}

TEST(verify, InfoShowsTheImagesInsideAnArchiveReadingOnlyTheirHeaders) {
    collection c;
    write_archive(c.dir / "set.zip", false,
                  {{"roms/Right.smc", fixtures::read_file(c.dir / "right.smc")}, {"notes.txt", "not an image"}});
    fixtures::write_file(c.dir / "RIGHT.SRM", "");
    const run text = yakrotool({"info", c.dir / "set.zip"});
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(text.out, "file: " + c.dir /
                                       "set.zip:roms/Right.smc\ntitle: RIGHT SUM            \n"
                                       "romtype: ROM and Save RAM\nsize: 8 MBits\nsramsize: 64 Kbits\n"
                                       "backupram: Saved File Exists\nwarning: ** WARNING ** NO HEADER\n"
                                       "region: Japan\nversion: 1.0\nmaptype: LoROM\nchip: none\n\n");
    const run json = yakrotool({"info", "--json", c.dir / "set.zip"});
    EXPECT_TRUE(
        json.out.starts_with("{\"file\":\"" + c.dir / "set.zip\",\"entry\":\"roms/Right.smc\",\"title\":\"RIGHT SUM"))
        << json.out;
    const run every = yakrotool({"info", "--all", c.dir / "set.zip"});
    EXPECT_NE(every.out.find("file: " + c.dir / "set.zip:notes.txt\n"), std::string::npos) << every.out;
}

TEST(verify, ADamagedArchiveOrAnOversizedEntryIsToldAndTheRunGoesOn) {
    collection c;
    write_archive(c.dir / "whole.zip", false, {{"right.smc", fixtures::read_file(c.dir / "right.smc")}});
    const std::string whole = fixtures::read_file(c.dir / "whole.zip");
    fixtures::write_file(c.dir / "damaged.zip", whole.substr(0, 100));
    write_archive(c.dir / "huge.zip", false, {{"huge.smc", std::string((std::size_t{64} << 20) + 1024, '\0')}});
    const run r = yakrotool({"verify", c.dir / "damaged.zip", c.dir / "huge.zip", c.dir / "whole.zip"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "whole.zip:right.smc\t-\n");
    std::istringstream lines(r.err);
    std::string entry, archive, huge, summary;
    std::getline(lines, entry);
    std::getline(lines, archive);
    std::getline(lines, huge);
    std::getline(lines, summary);
    // The cut entry is named, then the archive, which cannot be read on past it.
    EXPECT_TRUE(entry.starts_with("yakrotool: " + c.dir / "damaged.zip:right.smc: ")) << entry;
    EXPECT_TRUE(archive.starts_with("yakrotool: " + c.dir / "damaged.zip: the archive could not be read on after "
                                                            "right.smc: "))
        << archive;
    EXPECT_EQ(huge, "yakrotool: " + c.dir / "huge.zip:huge.smc: larger than 64 MiB, which no SNES image is");
    EXPECT_EQ(summary, "checksum ok 1, bad checksum 0, unknown 0, unreadable 3");
}

// The block in the middle asks for a 128 MiB dictionary and holds noise: were it unpacked, to be
// read or passed over, the archive would be found damaged and the last block never read.
TEST(verify, A7zBlockAskingForAHugeDictionaryIsRefusedWithoutBeingUnpacked) {
    collection c;
    fixtures::write_file(c.dir / "blocks.7z",
                         hand_built::seven_zip({{"first.smc", fixtures::read_file(c.dir / "right.smc")},
                                                {"bomb.smc", std::string(4096, 'x'), 128U << 20, true},
                                                {"last.smc", fixtures::read_file(c.dir / "wrong.smc")}}));
    const run r = yakrotool({"verify", c.dir / "blocks.7z"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "blocks.7z:first.smc\t-\n" + "bad checksum\t" +
                         c.dir / "blocks.7z:last.smc\t-\n");
    EXPECT_EQ(r.err, "yakrotool: " + c.dir / "blocks.7z:bomb.smc" +
                         ": its dictionary is larger than 64 MiB, which no SNES image needs\n"
                         "checksum ok 1, bad checksum 1, unknown 0, unreadable 1\n");
    const run info = yakrotool({"info", c.dir / "blocks.7z"});
    EXPECT_NE(info.out.find("file: " + c.dir / "blocks.7z:last.smc\ntitle: WRONG SUM"), std::string::npos) << info.out;
    EXPECT_NE(info.err.find("blocks.7z:bomb.smc: its dictionary is larger than 64 MiB"), std::string::npos) << info.err;
}

// Where the blocks' dictionaries cannot be told, nothing of the archive is unpacked. The header
// is checked by its CRC, as every reader of the archive will check it.
TEST(verify, A7zArchiveWhoseHeaderCannotBeReadIsToldWithTheReason) {
    collection c;
    const std::string whole = hand_built::seven_zip({{"first.smc", fixtures::read_file(c.dir / "right.smc")}});
    fixtures::write_file(c.dir / "cut.7z", whole.substr(0, whole.size() - 10));
    std::string stray = whole;
    stray[whole.size() - 3] = '\x7F';
    fixtures::write_file(c.dir / "stray.7z", stray);
    // Where a self-extracting archive keeps it, behind a program.
    fixtures::write_file(c.dir / "program.7z", "MZ" + std::string(0x27000 - 2, '\0') + whole);
    const run r = yakrotool({"verify", c.dir / "cut.7z", c.dir / "stray.7z", c.dir / "program.7z"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "yakrotool: " + c.dir / "cut.7z: the header lies past the end of the file\n" +
                         "yakrotool: " + c.dir / "stray.7z: the header is damaged\n" +
                         "yakrotool: " + c.dir / "program.7z: a self-extracting 7z archive is not read\n" +
                         "checksum ok 0, bad checksum 0, unknown 0, unreadable 3\n");
}

// Whether err tells the entry refused, with a reason (the tool's own where it stops the stream at
// the claim, the library's where the library stops it first), then the rest.
bool refused_with_a_reason(const std::string& err, const std::string& entry, const std::string& rest) {
    const std::string head = "yakrotool: " + entry + ": ";
    const std::size_t line_end = err.find('\n');
    return err.starts_with(head) && line_end != std::string::npos && line_end > head.size() &&
           err.substr(line_end + 1) == rest;
}

// The headers claim 4 KiB while the entry inflates to 65 MiB of zeros: the stream is cut off at
// the claim.
TEST(verify, AnEntryInflatingPastWhatItClaimsIsRefused) {
    collection c;
    fixtures::write_file(c.dir / "liar.zip",
                         hand_built::zip_claiming("liar.smc", std::string(std::size_t{65} << 20, '\0'), 4096));
    const run r = yakrotool({"verify", c.dir / "liar.zip"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(refused_with_a_reason(r.err, c.dir / "liar.zip:liar.smc",
                                      "checksum ok 0, bad checksum 0, unknown 0, unreadable 1\n"))
        << r.err;
}

// Entries whose packed data runs over the headers after them into one stream at the end (a zip
// bomb of overlapping files), and methods that ask for more memory than any image needs, are
// refused from the zip's directory before anything is unpacked; the good entry beside them is
// read.
TEST(verify, ZipEntriesThatOverlapOrAskForTooMuchMemoryAreRefused) {
    collection c;
    constexpr int entries = 40;
    fixtures::write_file(c.dir / "bomb.zip", hand_built::overlapping_zip(entries));
    fixtures::write_file(c.dir / "methods.zip",
                         hand_built::zip_of_greedy_methods(fixtures::read_file(c.dir / "right.smc")));
    const run methods = yakrotool({"verify", c.dir / "methods.zip"});
    EXPECT_EQ(methods.out, "checksum ok\t" + c.dir / "methods.zip:right.smc\t-\n");
    EXPECT_EQ(methods.err,
              "yakrotool: " +
                  c.dir / "methods.zip:ppmd.smc: its PPMd model is larger than 64 MiB, which no SNES image needs\n" +
                  "yakrotool: " +
                  c.dir / "methods.zip:lzma.smc: its dictionary is larger than 64 MiB, which no SNES image needs\n" +
                  "checksum ok 1, bad checksum 0, unknown 0, unreadable 2\n");
    const run overlapping = yakrotool({"verify", c.dir / "bomb.zip"});
    EXPECT_EQ(overlapping.out, "");
    EXPECT_NE(overlapping.err.find("zero1.smc: its data overlaps another entry's, as no archiver writes it\n"),
              std::string::npos)
        << overlapping.err;
    EXPECT_NE(overlapping.err.find("unreadable 40\n"), std::string::npos) << overlapping.err;
    EXPECT_EQ(overlapping.code, 2);
}

// Five images of zeros pack a thousandfold: the fifth would take the archive past a thousand
// times its size, and is refused unread.
TEST(verify, AnArchiveIsUnpackedWithinItsBudget) {
    collection c;
    fixtures::write_file(c.dir / "zeros.zip", hand_built::zip_of_zeros());
    const run r = yakrotool({"verify", c.dir / "zeros.zip"});
    EXPECT_EQ(r.err, "yakrotool: " + c.dir /
                                         "zeros.zip:zeros5.smc: the archive unpacks to more than 1000 times its size "
                                         "(and 64 MiB), which no collection archive does\n"
                                         "checksum ok 0, bad checksum 0, unknown 4, unreadable 1\n");
}

// A header the dictionary check reads one way and the archive reader another is refused whole:
// archive properties (whose data the reader does not skip), and a property whose declared size
// is not what it holds. Names in folders read the same both ways.
TEST(verify, A7zHeaderThatReadsTwoWaysIsRefused) {
    collection c;
    const std::string right = fixtures::read_file(c.dir / "right.smc");
    fixtures::write_file(c.dir / "properties.7z",
                         hand_built::seven_zip({{"right.smc", right}}, std::string("\x02\x05\x03"
                                                                                   "abc\x00",
                                                                                   7)));
    fixtures::write_file(c.dir / "sizes.7z", hand_built::seven_zip({{"right.smc", right}}, "",
                                                                   std::string("\x15\x07\x01\x00\x20\x00\x00\x00", 8)));
    hand_built::write_archive(c.dir / "named.7z", true, {{"roms/europe/right.smc", right}, {"second.smc", right}});
    const run r = yakrotool({"verify", c.dir / "properties.7z", c.dir / "sizes.7z", c.dir / "named.7z"});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "named.7z:roms/europe/right.smc\t-\n" + "checksum ok\t" +
                         c.dir / "named.7z:second.smc\t-\n");
    EXPECT_EQ(r.err,
              "yakrotool: " + c.dir / "properties.7z: the header holds archive properties, which are not read\n" +
                  "yakrotool: " + c.dir / "sizes.7z: a property's declared size does not match what it holds\n" +
                  "checksum ok 2, bad checksum 0, unknown 0, unreadable 2\n");
}

TEST(verify, A7zArchiveWithAnEncryptedHeaderIsToldAsSuch) {
    collection c;
    fixtures::write_file(c.dir / "secret.7z", hand_built::seven_zip_with_encrypted_header());
    const run r = yakrotool({"verify", c.dir / "secret.7z"});
    EXPECT_EQ(r.err, "yakrotool: " + c.dir /
                                         "secret.7z: its header is encrypted, and it is not read without the password\n"
                                         "checksum ok 0, bad checksum 0, unknown 0, unreadable 1\n");
}

// FIFOs named like an archive or a list are refused from their descriptor's type, never waited on.
TEST(verify, AFifoNamedLikeAnArchiveOrAListIsRefusedWithoutWaiting) {
    collection c;
    for (const char* fifo : {"pipe.zip", "pipe.7z", "pipe.dat"}) ASSERT_EQ(::mkfifo((c.dir / fifo).c_str(), 0644), 0);
    const run zip = yakrotool({"info", c.dir / "pipe.zip"});
    EXPECT_EQ(zip.err, "yakrotool: " + c.dir / "pipe.zip: Not a regular file\n");
    EXPECT_EQ(zip.code, 1);
    const run seven = yakrotool({"verify", c.dir / "pipe.7z"});
    EXPECT_EQ(seven.err,
              "yakrotool: " +
                  c.dir / "pipe.7z: Not a regular file\nchecksum ok 0, bad checksum 0, unknown 0, unreadable 1\n");
    const run list = yakrotool({"verify", "--dat", c.dir / "pipe.dat", c.dir / "right.smc"});
    EXPECT_EQ(list.err, "yakrotool: " + c.dir / "pipe.dat: Not a regular file\n");
}

// After an entry that inflates past its claim, a zip goes on with the entries after it: its
// directory leads to them without unpacking the rest of the liar.
TEST(verify, AZipGoesOnAfterAnEntryThatInflatesPastItsClaim) {
    collection c;
    const std::string zeros(std::size_t{8} << 20, '\0');
    const std::string right = fixtures::read_file(c.dir / "right.smc");
    fixtures::write_file(
        c.dir / "liar.zip",
        hand_built::zip_of({{"liar.smc", hand_built::deflated(zeros), 8, 0, 4096, std::nullopt, std::nullopt},
                            {"right.smc", hand_built::deflated(right), 8, hand_built::crc32_of(right),
                             static_cast<std::uint32_t>(right.size()), std::nullopt, std::nullopt}}));
    const run r = yakrotool({"verify", c.dir / "liar.zip"});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "liar.zip:right.smc\t-\n");
    EXPECT_TRUE(refused_with_a_reason(r.err, c.dir / "liar.zip:liar.smc",
                                      "checksum ok 1, bad checksum 0, unknown 0, unreadable 1\n"))
        << r.err;
    // Without its directory the zip is read on in its stream, to its damaged end.
    const std::string whole = fixtures::read_file(c.dir / "liar.zip");
    fixtures::write_file(c.dir / "cut.zip", whole.substr(0, whole.find("PK\x01\x02")));
    const run cut = yakrotool({"verify", c.dir / "cut.zip"});
    EXPECT_EQ(cut.out, "checksum ok\t" + c.dir / "cut.zip:right.smc\t-\n");
    EXPECT_TRUE(refused_with_a_reason(cut.err, c.dir / "cut.zip:liar.smc",
                                      "yakrotool: " + c.dir / "cut.zip: the archive is damaged\n" +
                                          "checksum ok 1, bad checksum 0, unknown 0, unreadable 2\n"))
        << cut.err;
}

// Names beyond ASCII inside an archive are read whatever the locale (the tests run in the C
// locale), and shown as UTF-8.
TEST(verify, NamesBeyondAsciiInsideAnArchiveAreRead) {
    collection c;
    // The hand-built header takes each byte of the name as a character: \xE9 is U+00E9.
    fixtures::write_file(c.dir / "names.7z",
                         hand_built::seven_zip({{"caf\xE9.smc", fixtures::read_file(c.dir / "right.smc")}}));
    const run r = yakrotool({"verify", c.dir / "names.7z"});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "names.7z:caf\xC3\xA9.smc\t-\n");
}

// A 7z block that cannot be unpacked is told; the blocks after it are still read.
TEST(verify, A7zBlockThatCannotBeUnpackedIsToldAndTheBlocksAfterItAreRead) {
    collection c;
    fixtures::write_file(c.dir / "broken.7z",
                         hand_built::seven_zip({{"first.smc", fixtures::read_file(c.dir / "right.smc")},
                                                {"noise.smc", std::string(4096, 'x'), 1 << 20, true},
                                                {"last.smc", fixtures::read_file(c.dir / "wrong.smc")}}));
    const run r = yakrotool({"verify", c.dir / "broken.7z"});
    EXPECT_EQ(r.out, "checksum ok\t" + c.dir / "broken.7z:first.smc\t-\n" + "bad checksum\t" +
                         c.dir / "broken.7z:last.smc\t-\n");
    EXPECT_TRUE(r.err.starts_with("yakrotool: " + c.dir / "broken.7z:noise.smc: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("checksum ok 1, bad checksum 1, unknown 0, unreadable 1\n")) << r.err;
    EXPECT_EQ(r.code, 2);
}

// Blocks that hold no image are passed over without being unpacked, between images and after
// the last: each here claims 2 GiB and holds noise, which unpacking would find damaged. A small
// damaged block between images is passed over as well.
TEST(verify, A7zBlockWithoutImagesIsNotUnpacked) {
    collection c;
    const std::string right = fixtures::read_file(c.dir / "right.smc");
    const std::string noise(4096, 'x');
    fixtures::write_file(c.dir / "mixed.7z", hand_built::seven_zip({{"first.smc", right},
                                                                    {"movie.bin", noise, 1 << 20, true, 2U << 30},
                                                                    {"second.smc", right},
                                                                    {"notes.txt", noise, 1 << 20, true},
                                                                    {"third.smc", right},
                                                                    {"extras.bin", noise, 1 << 20, true, 2U << 30}}));
    for (const char* command : {"verify", "info"}) {
        const run r = yakrotool({command, c.dir / "mixed.7z"});
        EXPECT_EQ(r.code, 0) << command << "\n" << r.err;
        for (const char* entry : {"first.smc", "second.smc", "third.smc"})
            EXPECT_NE(r.out.find(c.dir / "mixed.7z:" + entry), std::string::npos) << command << "\n" << r.out;
    }
}

// Every block that must not be unpacked, once data has been read, takes a fresh reading of the
// archive to be passed over; the readings are bounded, and the images past the last are told.
TEST(verify, A7zOfManyBlocksThatMustNotBeUnpackedIsReadABoundedNumberOfTimes) {
    collection c;
    const std::string right = fixtures::read_file(c.dir / "right.smc");
    std::vector<hand_built::seven_zip_block> blocks;
    constexpr int pairs = 40;
    for (int i = 0; i < pairs; ++i) {
        blocks.push_back({"image" + std::to_string(i) + ".smc", right});
        blocks.push_back({"bomb" + std::to_string(i) + ".bin", std::string(64, 'x'), 128U << 20, true});
    }
    fixtures::write_file(c.dir / "alternating.7z", hand_built::seven_zip(blocks));
    const run r = yakrotool({"verify", c.dir / "alternating.7z"});
    constexpr int readings = 32;
    std::string read, refused;
    for (int i = 0; i < pairs; ++i) {
        const std::string entry = c.dir / "alternating.7z:image" + std::to_string(i) + ".smc";
        if (i < readings)
            read += "checksum ok\t" + entry + "\t-\n";
        else
            refused += "yakrotool: " + entry +
                       ": it lies past more blocks that are not unpacked than the archive is read again for\n";
    }
    EXPECT_EQ(r.out, read);
    EXPECT_EQ(r.err, refused + "checksum ok 32, bad checksum 0, unknown 0, unreadable 8\n");
}

}  // namespace
