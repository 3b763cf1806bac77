#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive/archive_details.h"
#include "archive/archive_digests.h"
#include "archive/hand_built_archives.h"
#include "digest/verify_file.h"
#include "rom/header_probe.h"
#include "support/fixtures.h"

namespace {

// What verify_archive handed on: each entry with its image, or the reason it was refused; and
// what stopped the archive, if anything.
struct archive_reading {
    platform::Status archive;
    std::vector<std::pair<std::string, digest::image_report>> entries;

    std::vector<std::string> told() const {
        std::vector<std::string> lines;
        for (const auto& [entry, image] : entries)
            lines.push_back(entry + (image.status ? "" : ": " + image.status.reason()));
        return lines;
    }
};

// Whether the entries were told as expected: an expected line that ends in ": " stands for that
// entry refused with whatever reason the library gives, as long as it gives one.
bool told_as(const std::vector<std::string>& told, const std::vector<std::string>& expected) {
    if (told.size() != expected.size()) return false;
    for (std::size_t i = 0; i < told.size(); ++i) {
        const bool any_reason = expected[i].ends_with(": ");
        if (any_reason ? !(told[i].starts_with(expected[i]) && told[i].size() > expected[i].size())
                       : told[i] != expected[i])
            return false;
    }
    return true;
}

archive_reading read_archive(const std::string& path, bool all = false) {
    archive_reading reading;
    reading.archive = archives::verify_archive(path, all, loadermod::four_probes(),
                                               [&](const std::string& entry, const digest::image_report& image) {
                                                   reading.entries.emplace_back(entry, image);
                                               });
    return reading;
}

void expect_same_image(const digest::image_report& in_archive, const digest::image_report& loose) {
    ASSERT_TRUE(in_archive.status) << in_archive.status.reason();
    EXPECT_EQ(in_archive.size, loose.size);
    EXPECT_EQ(in_archive.copierheader, loose.copierheader);
    EXPECT_EQ(in_archive.digests.crc32, loose.digests.crc32);
    EXPECT_EQ(in_archive.digests.sha1, loose.digests.sha1);
    EXPECT_EQ(in_archive.file_digests.has_value(), loose.file_digests.has_value());
    if (in_archive.file_digests && loose.file_digests) {
        EXPECT_EQ(in_archive.file_digests->sha1, loose.file_digests->sha1);
    }
    EXPECT_EQ(in_archive.checksum, loose.checksum);
    EXPECT_EQ(in_archive.sram_code, loose.sram_code);
}

}  // namespace

// An entry of a zip or a 7z is an image as the same bytes in a loose file are, copier header and
// all; names outside the SNES patterns are passed over but for --all; the details panel of an
// entry is the loose file's.
TEST(archive_readers, AnEntryIsReadAsTheLooseFileIs) {
    fixtures::temp_dir dir;
    fixtures::rom_image plain;
    fixtures::rom_image headered;
    headered.title = "COPIER HEADERED GAME ";
    headered.header_offset = 0x7FC0;  // 0x81C0 once the copier's 512 bytes are before it
    const std::string image = plain.bytes(), copier = std::string(512, '\0') + headered.bytes();
    fixtures::write_file(dir / "plain.smc", image);
    fixtures::write_file(dir / "copier.smc", copier);
    const digest::image_report loose = digest::verify_file(dir / "plain.smc", loadermod::four_probes());
    const digest::image_report loose_copier = digest::verify_file(dir / "copier.smc", loadermod::four_probes());
    for (const bool seven_zip : {false, true}) {
        SCOPED_TRACE(seven_zip ? "7z" : "zip");
        const std::string path = dir / (seven_zip ? "set.7z" : "set.zip");
        hand_built::write_archive(path, seven_zip,
                                  {{"roms/Game.smc", image}, {"copier.smc", copier}, {"notes.txt", "x"}});
        const archive_reading reading = read_archive(path);
        ASSERT_TRUE(reading.archive) << reading.archive.reason();
        EXPECT_EQ(reading.told(), (std::vector<std::string>{"roms/Game.smc", "copier.smc"}));
        ASSERT_EQ(reading.entries.size(), 2u);
        expect_same_image(reading.entries[0].second, loose);
        expect_same_image(reading.entries[1].second, loose_copier);
        EXPECT_EQ(read_archive(path, true).told(),
                  (std::vector<std::string>{"roms/Game.smc", "copier.smc", "notes.txt"}));

        std::vector<std::pair<std::string, std::string>> titles;
        ASSERT_TRUE(archives::archive_details(path, false, loadermod::four_probes(),
                                              [&](const std::string& entry, const loadermod::game_details& details) {
                                                  titles.emplace_back(entry, details.labtitle);
                                              }));
        EXPECT_EQ(titles, (std::vector<std::pair<std::string, std::string>>{{"roms/Game.smc", plain.title},
                                                                            {"copier.smc", headered.title}}));
    }
}

// What a damaged or hostile archive is refused for: the whole archive where its header cannot be
// trusted, an entry where that entry asks for too much or is not what it claims; the entries
// beside a refused one are read.
TEST(archive_readers, ADamagedOrHostileArchiveIsRefusedWithTheReason) {
    fixtures::temp_dir dir;
    fixtures::rom_image game;
    const std::string image = game.bytes();
    const std::string seven = hand_built::seven_zip({{"first.smc", image}});
    std::string stray = seven;
    stray[seven.size() - 3] = '\x7F';
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> told;  // each entry, with the reason where refused
        std::string archive;            // why the archive stopped, or empty
    } cases[] = {
        {"cut.7z", seven.substr(0, seven.size() - 10), {}, "the header lies past the end of the file"},
        {"stray.7z", stray, {}, "the header is damaged"},
        {"program.7z", "MZ" + std::string(0x27000 - 2, '\0') + seven, {}, "a self-extracting 7z archive is not read"},
        {"properties.7z",
         hand_built::seven_zip({{"first.smc", image}}, std::string("\x02\x05\x03"
                                                                   "abc\x00",
                                                                   7)),
         {},
         "the header holds archive properties, which are not read"},
        {"sizes.7z",
         hand_built::seven_zip({{"first.smc", image}}, "", std::string("\x15\x07\x01\x00\x20\x00\x00\x00", 8)),
         {},
         "a property's declared size does not match what it holds"},
        {"secret.7z",
         hand_built::seven_zip_with_encrypted_header(),
         {},
         "its header is encrypted, and it is not read without the password"},
        {"blocks.7z",
         hand_built::seven_zip(
             {{"first.smc", image}, {"bomb.smc", std::string(4096, 'x'), 128U << 20, true}, {"last.smc", image}}),
         {"first.smc", "bomb.smc: its dictionary is larger than 64 MiB, which no SNES image needs", "last.smc"},
         ""},
        // The tool stops the stream at the claim where the library does not stop it first, in its
        // own words: either way the entry is refused with a reason.
        {"liar.zip",
         hand_built::zip_claiming("liar.smc", std::string(std::size_t{65} << 20, '\0'), 4096),
         {"liar.smc: "},
         ""},
        {"methods.zip",
         hand_built::zip_of_greedy_methods(image),
         {"ppmd.smc: its PPMd model is larger than 64 MiB, which no SNES image needs",
          "lzma.smc: its dictionary is larger than 64 MiB, which no SNES image needs", "right.smc"},
         ""},
        {"zeros.zip",
         hand_built::zip_of_zeros(),
         {"zeros1.smc", "zeros2.smc", "zeros3.smc", "zeros4.smc",
          "zeros5.smc: the archive unpacks to more than 1000 times its size (and 64 MiB), which no collection "
          "archive does"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::write_file(dir / c.name, c.bytes);
        const archive_reading reading = read_archive(dir / c.name);
        EXPECT_TRUE(told_as(reading.told(), c.told)) << testing::PrintToString(reading.told());
        EXPECT_EQ(reading.archive.reason(), c.archive);
    }
}

// Overlapping entries are refused from the zip's directory, before anything is unpacked.
TEST(archive_readers, ZipEntriesThatOverlapAreRefusedUnpacked) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "bomb.zip", hand_built::overlapping_zip(40));
    const archive_reading reading = read_archive(dir / "bomb.zip");
    ASSERT_EQ(reading.entries.size(), 40u);
    for (const auto& [entry, image] : reading.entries) EXPECT_FALSE(image.status) << entry;
    EXPECT_EQ(reading.entries[1].second.status.reason(), "its data overlaps another entry's, as no archiver writes it");
}
