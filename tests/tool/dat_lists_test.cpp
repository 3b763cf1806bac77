// Dump lists as collectors have them: Logiqx XML and clrmamepro text, loose or inside archives,
// with rows that hash the whole file of a headered image.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "archive/hand_built_archives.h"
#include "dat/dat_file.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using fixtures::rom_image;
using tool_run::run;
using tool_run::yakrotool;

// Runs zlib's CRC-32 from its start value 0 and prints it as eight lowercase digits padded with
// zeros. The fixtures put the result into the lists, and the tests look for the same text in the
// tool's output, so its case and padding matter.
std::string crc32_hex(const std::string& bytes) {
    // Eight digits and the terminating null. A CRC-32 fits in 32 bits, so %08lx stays at eight
    // digits even where unsigned long is 64 bits wide.
    char text[9];
    std::snprintf(text, sizeof text, "%08lx",
                  ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    return text;
}

// Three images, one behind a copier header, and one list of them in both formats. The list knows
// the headered one by its whole file, as older lists do.
struct lists {
    // Declared first, so the folder exists before the constructor's body writes into it.
    fixtures::temp_dir dir;
    // The CRC32 of the whole of third.smc, copier header included. It is kept because tests expect
    // it in the rows for a missing Third; the other images' values are computed again from their
    // titles where needed.
    std::string headered_crc;
    lists() {
        rom_image{.title = "FIRST"}.writeto(dir / "first.smc");
        rom_image{.title = "SECOND"}.writeto(dir / "second.sfc");
        // 512 bytes of header before a 65536-byte image make the 66048 that both lists give as
        // Third's size.
        fixtures::write_file(dir / "third.smc", std::string(512, '\x01') + rom_image{.title = "THIRD"}.bytes());
        // Neither list names this image, so its class comes from the image alone; the tests expect
        // it as a bad checksum.
        rom_image{.title = "NOBODY"}.writeto(dir / "nobody.smc");
        headered_crc = crc32_hex(fixtures::read_file(dir / "third.smc"));
        const std::string first_crc = crc32_hex(rom_image{.title = "FIRST"}.bytes());
        const std::string second_crc = crc32_hex(rom_image{.title = "SECOND"}.bytes());
        // Second sits in a machine element and has a backslash in its name, and First has escaped
        // quotes. Second.txt is a ROM that no fixture file supplies, which shows how a game with
        // only some of its ROMs present is counted.
        fixtures::write_file(
            dir / "list.xml",
            "<?xml version=\"1.0\"?>\n<datafile>\n"
            "  <header><name>Both</name><version>1</version></header>\n"
            "  <game name=\"First &quot;One&quot; (E)\"><rom name=\"First.smc\" size=\"65536\" crc=\"" +
                first_crc +
                "\"/></game>\n"
                "  <machine name=\"Second\\Two\"><rom name=\"Second.sfc\" size=\"65536\" crc=\"" +
                second_crc +
                "\"/><rom name=\"Second.txt\" size=\"4\" crc=\"12345678\"/></machine>\n"
                "  <game name=\"Third\"><rom name=\"Third.smc\" size=\"66048\" crc=\"" +
                headered_crc + "\"/></game>\n</datafile>\n");
        // The same list with escapes, unknown blocks and keys, CR LF and a byte-order mark.
        std::string text =
            "\xEF\xBB\xBF"
            "clrmamepro (\n\tname \"Both\"\n\tversion 1\n)\n\n"
            "emulator ( name \"x\" nested ( deeper ( ) ) )\n"
            "game (\n\tname \"First \\\"One\\\" (E)\"\n\tdescription \"First\"\n"
            "\tsample ( name \"s\" )\n"
            "\trom ( name First.smc size 65536 crc " +
            first_crc +
            " md5 00 flags verified serial ( a b ) )\n)\n"
            "machine (\n\trom ( crc " +
            second_crc +
            " name \"Second.sfc\" size 65536 )\n\tname \"Second\\\\Two\"\n"
            "\trom ( name Second.txt size 4 crc 12345678 )\n)\n"
            "resource (\n\tname Third\n\trom ( name Third.smc size 66048 crc " +
            headered_crc + " )\n)\n";
        // The text above is written with bare line feeds and turned into CR LF here. In it
        // Second's name follows its first rom, whose crc comes before its name, and Third stands
        // in a resource block, so a reader that relies on key order or on the word game fails.
        // First's two-digit md5 must not stop the list from loading.
        std::string crlf;
        for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        fixtures::write_file(dir / "list.dat", crlf);
    }
};

// Runs verify over the same four images once for each format, checks the XML run against literal
// text, then holds the text run to the XML run's output.
TEST(dat_formats, BothFormatsOfOneListGiveTheSameClassesAndNames) {
    lists l;
    // The rows of standard output come in this order, so the expected text below depends on it.
    const std::vector<std::string> images = {l.dir / "first.smc", l.dir / "second.sfc", l.dir / "third.smc",
                                             l.dir / "nobody.smc"};
    // Although --missing is given, no missing row is expected. Second.txt has no file, yet its
    // game counts as present through Second.sfc, which also gives 3 of 3 games in the summary.
    std::vector<std::string> xml_run = {"verify", "--missing", "--dat", l.dir / "list.xml"};
    std::vector<std::string> text_run = {"verify", "--missing", "--dat", l.dir / "list.dat"};
    xml_run.insert(xml_run.end(), images.begin(), images.end());
    text_run.insert(text_run.end(), images.begin(), images.end());
    const run xml = yakrotool(xml_run);
    const run text = yakrotool(text_run);
    // The / binds tighter than the +, so each path is joined with the rest of its row, tab and
    // name included, before "verified" goes in front. The four backslashes in the literal are two
    // in the output: the tab-separated rows escape the single one in Second's name.
    EXPECT_EQ(xml.out, "verified\t" + l.dir / "first.smc\tFirst \"One\" (E)\n" + "verified\t" +
                           l.dir / "second.sfc\tSecond\\\\Two\n" + "verified\t" + l.dir / "third.smc\tThird\n" +
                           "bad checksum\t" + l.dir / "nobody.smc\t-\n");
    EXPECT_EQ(text.out, xml.out);
    // The list is named as its header names it; every image it names has another name here.
    EXPECT_EQ(xml.err,
              "Both (1): have 3 of 3 games; 3 verified, 3 of them under another name; "
              "the rest: 0 checksum ok, 1 bad checksum, 0 unknown\n"
              "verified 3, checksum ok 0, bad checksum 1, unknown 0, unreadable 0\n");
    EXPECT_EQ(text.err, xml.err);
    // The one bad checksum makes the exit code 1; runs whose images are all verified give 0.
    EXPECT_EQ(text.code, 1);
}

// Each list counts every image it names, whatever the order of --dat, and one file named twice is
// one list; the missing report gives each ROM of each game no image is, with its list, and keeps
// games of one name apart, so that have and missing add up to each list's games.
TEST(dat_formats, EachListCountsEveryImageItNamesInAnyOrder) {
    lists l;
    // This list has no version, so its summary shows no parentheses after the name. The two Dup
    // games share a name but hold different ROMs, with CRCs that no fixture image is meant to
    // have, and only b.smc gives a SHA-1.
    fixtures::write_file(l.dir / "favourites.dat",
                         "clrmamepro ( name \"My Favourites\" )\n"
                         "game ( name First rom ( name First.smc size 65536 crc " +
                             crc32_hex(rom_image{.title = "FIRST"}.bytes()) +
                             " ) )\n"
                             "game ( name Second rom ( name Second.sfc size 65536 crc " +
                             crc32_hex(rom_image{.title = "SECOND"}.bytes()) +
                             " ) )\n"
                             "game ( name Dup rom ( name a.smc size 1 crc 00000001 ) )\n"
                             "game ( name Dup rom ( name b.smc size 2 crc 00000002 sha1 " +
                             std::string(40, 'f') + " ) )\n");
    // The listed names differ from the files only in case, First.smc against first.smc, and that
    // is enough to count as another name.
    const std::string both =
        "Both (1): have 2 of 3 games; 2 verified, 2 of them under another name; the rest: 0 "
        "checksum ok, 0 bad checksum, 0 unknown\n";
    const std::string favourites =
        "My Favourites: have 2 of 4 games; 2 verified, 2 of them under another name; the "
        "rest: 0 checksum ok, 0 bad checksum, 0 unknown\n";
    // Both lists name both images, yet the totals count each image once: 2 verified, not 4.
    const std::string totals = "verified 2, checksum ok 0, bad checksum 0, unknown 0, unreadable 0\n";
    // The columns are list, game, ROM, size, CRC32 and SHA-1, with a dash where the list gives no
    // SHA-1. Second.txt has no row, because its game is present through Second.sfc.
    const std::string third = "missing\tBoth\tThird\tThird.smc\t66048\t" + l.headered_crc + "\t-\n";
    const std::string dups =
        "missing\tMy Favourites\tDup\ta.smc\t1\t00000001\t-\n"
        "missing\tMy Favourites\tDup\tb.smc\t2\t00000002\t" +
        std::string(40, 'f') + "\n";
    const std::string images =
        "verified\t" + l.dir / "first.smc\tFirst \"One\" (E)\n" + "verified\t" + l.dir / "second.sfc\tSecond\\\\Two\n";
    // With list.dat first, the images are shown under its game names, and its summary and missing
    // rows come before those of the favourites.
    const run in_order = yakrotool({"verify", "-m", "--dat", l.dir / "list.dat", "--dat", l.dir / "favourites.dat",
                                    l.dir / "first.smc", l.dir / "second.sfc"});
    EXPECT_EQ(in_order.err, both + favourites + totals);
    EXPECT_EQ(in_order.out, images + third + dups);
    // Swapping the lists changes the name an image is shown under: first.smc is now First, as the
    // favourites have it, instead of First "One" (E). The counts of each list stay the same; only
    // the order of the summaries and missing rows turns round.
    const run swapped = yakrotool({"verify", "-m", "--dat", l.dir / "favourites.dat", "--dat", l.dir / "list.dat",
                                   l.dir / "first.smc", l.dir / "second.sfc"});
    EXPECT_EQ(swapped.err, favourites + both + totals);
    EXPECT_EQ(swapped.out, "verified\t" + l.dir / "first.smc\tFirst\n" + "verified\t" + l.dir / "second.sfc\tSecond\n" +
                               dups + third);
    // The second path spells the same file with an extra "./", so comparing the paths as plain
    // text would take it for another list and print the summary twice.
    const run twice = yakrotool({"verify", "--dat", l.dir / "list.dat", "--dat", l.dir / "./list.dat",
                                 l.dir / "first.smc", l.dir / "second.sfc"});
    EXPECT_EQ(twice.err, both + totals);
}

// The fixdat is a Logiqx list of the games still to be found: any XML reader takes it, and read
// as a list over the same images it finds none of its games present.
TEST(dat_formats, TheFixdatListsTheMissingGamesAndReadsBackAsAList) {
    lists l;
    // Only first.smc is given, so Second and Third are left for the fixdat.
    const run r =
        yakrotool({"verify", "--dat", l.dir / "list.xml", "--fixdat", l.dir / "fix.xml", l.dir / "first.smc"});
    EXPECT_EQ(r.code, 0) << r.err;  // every image given is verified
    dat::dat_list fixdat;
    ASSERT_TRUE(fixdat.add_file(l.dir / "fix.xml").ok());
    // An assertion that stops the test, since front() below needs a list to be there.
    ASSERT_EQ(fixdat.lists().size(), 1u);
    // The fixdat takes its source list's name with a suffix and keeps the version, so a summary
    // made from it reads "Both (fixdat) (1)".
    EXPECT_EQ(fixdat.lists().front().name, "Both (fixdat)");
    EXPECT_EQ(fixdat.lists().front().version, "1");
    std::vector<std::string> games;
    for (std::size_t g = 0; g < fixdat.game_count(); ++g) games.emplace_back(fixdat.game(g));
    // The names come back in the list's order and with a single backslash: the doubling seen in
    // the tab-separated output is not applied to the XML.
    EXPECT_EQ(games, (std::vector<std::string>{"Second\\Two", "Third"}));
    EXPECT_EQ(fixdat.roms().size(), 3u);  // Second's two ROMs and Third's
    // first.smc is not in the fixdat, so none of its two games is present.
    const run again = yakrotool({"verify", "--dat", l.dir / "fix.xml", l.dir / "first.smc"});
    EXPECT_TRUE(again.err.starts_with("Both (fixdat) (1): have 0 of 2 games")) << again.err;
    // Without a list there is nothing to fix.
    EXPECT_EQ(yakrotool({"verify", "--fixdat", l.dir / "fix.xml", l.dir / "first.smc"}).code, 2);
}

// The fixdat keeps every digest its list gives a missing ROM, from either format: MD5 and SHA-256
// beside the size, the CRC32 and the SHA-1; one that is not well formed is passed over.
TEST(dat_formats, TheFixdatKeepsEveryDigestTheListGives) {
    lists l;
    // The MD5 mixes upper and lower case on purpose; the fixdat is expected to hold it in
    // lowercase.
    const std::string md5 = "0123456789ABCDEF0123456789abcdef", sha1(40, 'a'), sha256(64, 'b');
    // Odd is a valid row apart from its two-digit MD5. The list must still load, with that digest
    // left out of the fixdat.
    fixtures::write_file(
        l.dir / "digests.xml",
        "<?xml version=\"1.0\"?>\n<datafile><header><name>Digests</name></header>\n"
        "<game name=\"Gone\"><rom name=\"gone.sfc\" size=\"4\" crc=\"12345678\" md5=\"" +
            md5 + "\" sha1=\"" + sha1 + "\" sha256=\"" + sha256 +
            "\"/></game>\n"
            "<game name=\"Odd\"><rom name=\"odd.sfc\" size=\"4\" crc=\"12345679\" md5=\"00\"/></game>\n"
            "</datafile>\n");
    // Only Gone is repeated here, so the check for a dropped MD5 has something to find in the XML
    // pass alone.
    fixtures::write_file(l.dir / "digests.dat",
                         "clrmamepro ( name Digests )\ngame ( name Gone rom ( name gone.sfc size 4 "
                         "crc 12345678 md5 " +
                             md5 + " sha1 " + sha1 + " sha256 " + sha256 + " ) )\n");
    // The whole element is compared, which fixes the order of its attributes as well as their
    // values.
    const std::string written =
        "<rom name=\"gone.sfc\" size=\"4\" crc=\"12345678\" md5=\"0123456789abcdef0123456789abcdef\" sha1=\"" + sha1 +
        "\" sha256=\"" + sha256 + "\"/>";
    for (const char* list : {"digests.xml", "digests.dat"}) {
        SCOPED_TRACE(list);
        // Both passes write the same fix.xml, so -f is needed for the second to replace the first
        // one's file.
        const run r =
            yakrotool({"verify", "-f", "--dat", l.dir / list, "--fixdat", l.dir / "fix.xml", l.dir / "first.smc"});
        // first.smc is in neither of these lists, so it is not verified and the exit code is 1.
        // The missing games are not the cause: the earlier fixdat run had some too and ended with
        // 0.
        EXPECT_EQ(r.code, 1) << r.err;
        const std::string fixdat = fixtures::read_file(l.dir / "fix.xml");
        EXPECT_NE(fixdat.find(written), std::string::npos) << fixdat;
        EXPECT_EQ(fixdat.find("md5=\"00\""), std::string::npos) << fixdat;
    }
}

// The same list given twice (in both formats): a second copy of an image is one duplicate, and the
// fixdat writes each missing game once.
TEST(dat_formats, ListsThatShareGamesCountADuplicateAndWriteAMissingGameOnce) {
    lists l;
    // The same bytes under another name, so both files match the same ROM.
    fixtures::write_file(l.dir / "first copy.smc", fixtures::read_file(l.dir / "first.smc"));
    // These are two separate files, so they stay two lists, unlike one file named twice; what they
    // share has to be recognised by game.
    const run r = yakrotool({"verify", "--dat", l.dir / "list.xml", "--dat", l.dir / "list.dat", "--fixdat",
                             l.dir / "fix.xml", l.dir / "first.smc", l.dir / "first copy.smc"});
    // The duplicates count stands at the end of the totals here; the runs without a second copy
    // end at the unreadable count.
    EXPECT_TRUE(r.err.ends_with(", unreadable 0, duplicates 1\n")) << r.err;
    dat::dat_list fixdat;
    ASSERT_TRUE(fixdat.add_file(l.dir / "fix.xml").ok());
    std::vector<std::string> games;
    for (std::size_t g = 0; g < fixdat.game_count(); ++g) games.emplace_back(fixdat.game(g));
    // Writing each list's missing games separately would give four games and six ROMs instead of
    // two and three.
    EXPECT_EQ(games, (std::vector<std::string>{"Second\\Two", "Third"}));
    EXPECT_EQ(fixdat.roms().size(), 3u);
}

// The report has a row for each ROM of the list, found with its first file or missing, then one
// for each other file read: a second copy, a file no list names, a file that could not be read.
TEST(dat_formats, TheReportHasARowForEachRomOfTheListsAndEachFileRead) {
    lists l;
    fixtures::write_file(l.dir / "first copy.smc", fixtures::read_file(l.dir / "first.smc"));
    // gone.smc is never created and stands for the file that cannot be read. Its exit code 2
    // prevails over the 1 that the bad checksum of nobody.smc would give.
    const run r =
        yakrotool({"verify", "--dat", l.dir / "list.xml", "--report", l.dir / "report.csv", l.dir / "first.smc",
                   l.dir / "second.sfc", l.dir / "first copy.smc", l.dir / "nobody.smc", l.dir / "gone.smc"});
    EXPECT_EQ(r.code, 2);  // a file could not be read
    EXPECT_TRUE(r.err.ends_with(", unreadable 1, duplicates 1\n")) << r.err;
    std::vector<std::string> rows;
    std::istringstream csv(fixtures::read_file(l.dir / "report.csv"));
    for (std::string row; std::getline(csv, row);) {
        // getline removes the line feed, so a carriage return must remain if the rows end in CR
        // LF. The assertion also keeps pop_back from running on an empty string.
        ASSERT_TRUE(row.ends_with("\r")) << row;
        row.pop_back();
        rows.push_back(row);
    }
    const std::string first_crc = crc32_hex(rom_image{.title = "FIRST"}.bytes());
    // One heading, four ROMs of the list and three other files: the second copy, nobody.smc and
    // gone.smc. The test stops here on another count, because the checks below index up to 7.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], "list,game,rom,size,crc32,sha1,status,file");
    // A field with quotes is enclosed in quotes and its own are doubled. The SHA-1 column is empty
    // because the list gives none for this ROM.
    EXPECT_EQ(rows[1],
              "Both,\"First \"\"One\"\" (E)\",First.smc,65536," + first_crc + ",,found," + l.dir / "first.smc");
    EXPECT_TRUE(rows[2].starts_with("Both,Second\\Two,Second.sfc,65536,")) << rows[2];
    EXPECT_TRUE(rows[2].ends_with(",,found," + l.dir / "second.sfc")) << rows[2];
    // The report goes ROM by ROM, so Second.txt is missing here even though its game counts as
    // present in the summary and gets no row from --missing.
    EXPECT_EQ(rows[3], "Both,Second\\Two,Second.txt,4,12345678,,missing,");
    EXPECT_EQ(rows[4], "Both,Third,Third.smc,66048," + l.headered_crc + ",,missing,");
    // A duplicate repeats the list, game and ROM it matched. Only the start and end of the row are
    // compared, which leaves the SHA-1 column open.
    EXPECT_TRUE(rows[5].starts_with("Both,\"First \"\"One\"\" (E)\",First.smc,65536," + first_crc + ",")) << rows[5];
    EXPECT_TRUE(rows[5].ends_with(",duplicate," + l.dir / "first copy.smc")) << rows[5];
    // A file that no list names leaves the list, game and ROM columns empty but still has its
    // size.
    EXPECT_TRUE(rows[6].starts_with(",,,65536,")) << rows[6];
    EXPECT_TRUE(rows[6].ends_with(",unused," + l.dir / "nobody.smc")) << rows[6];
    // Nothing was read from this file, so only its status and path are filled in.
    EXPECT_EQ(rows[7], ",,,,,,bad," + l.dir / "gone.smc");
}

// The lists know Third by the CRC32 of all 66048 bytes, header included, so the digest of the
// image behind the header would not find it. The JSON output tells which of the two matched.
TEST(dat_formats, AHeaderedImageListedByItsWholeFileIsMatchedByTheFile) {
    lists l;
    const run r =
        yakrotool({"verify", "--json", "--dat", l.dir / "list.dat", l.dir / "third.smc", l.dir / "first.smc"});
    // "named" is false because third.smc differs in case from the listed Third.smc.
    EXPECT_NE(r.out.find("\"dat\":\"Third\",\"datname\":\"Third.smc\",\"matched\":\"file\",\"named\":false,"
                         "\"lists\":[{\"list\":\"Both\",\"game\":\"Third\",\"rom\":\"Third.smc\"}]}"),
              std::string::npos)
        << r.out;
    // first.smc has no copier header, so file and image are the same bytes; such a match is
    // reported as one by the image.
    EXPECT_NE(r.out.find("\"datname\":\"First.smc\",\"matched\":\"image\",\"named\":false,"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.code, 0);
}

TEST(dat_formats, DatsInsideZipAnd7zArchivesAreRead) {
    lists l;
    const std::string xml = fixtures::read_file(l.dir / "list.xml");
    const std::string text = fixtures::read_file(l.dir / "list.dat");
    // The readme has to be passed over, and the list found in a subfolder with its extension in
    // capitals; the 7z below uses a mixed-case one. The flag chooses the format: false writes a
    // zip, true a 7z.
    hand_built::write_archive(l.dir / "lists.zip", false, {{"readme.txt", "hello"}, {"sub/LIST.XML", xml}});
    hand_built::write_archive(l.dir / "lists.7z", true, {{"list.Dat", text}});
    hand_built::write_archive(l.dir / "none.zip", false, {{"readme.txt", "hello"}});
    for (const char* archive : {"lists.zip", "lists.7z"}) {
        const run r = yakrotool({"verify", "--dat", l.dir / archive, l.dir / "first.smc", l.dir / "third.smc"});
        // The zip holds the XML and the 7z the text, and both must give the same rows.
        EXPECT_EQ(r.out,
                  "verified\t" + l.dir / "first.smc\tFirst \"One\" (E)\n" + "verified\t" + l.dir / "third.smc\tThird\n")
            << archive << "\n"
            << r.err;
        EXPECT_EQ(r.code, 0) << archive;
        EXPECT_TRUE(r.err.starts_with("Both (1): have 2 of 3 games")) << r.err;
    }
    // A list without a header's name is known by its file's.
    hand_built::write_archive(l.dir / "unnamed.zip", false,
                              {{"sub/Unnamed.dat", "game ( name First rom ( name First.smc size 65536 crc " +
                                                       crc32_hex(rom_image{.title = "FIRST"}.bytes()) + " ) )\n"}});
    // The name shown is that of the file inside the archive, without its folder: Unnamed.dat, not
    // sub/Unnamed.dat or unnamed.zip.
    const run unnamed = yakrotool({"verify", "--dat", l.dir / "unnamed.zip", l.dir / "first.smc"});
    EXPECT_TRUE(unnamed.err.starts_with("Unnamed.dat: have 1 of 1 games; 1 verified, 1 of them")) << unnamed.err;
    // An archive with no list in it is an error that ends the run: the message is all there is on
    // standard error, with no summary or totals.
    const run none = yakrotool({"verify", "--dat", l.dir / "none.zip", l.dir / "first.smc"});
    EXPECT_EQ(none.err, "yakrotool: " + l.dir / "none.zip: holds no DAT file\n");
    EXPECT_EQ(none.code, 2);
}

// Each fault is told with its file and the line where it stands, before any image is read.
TEST(dat_formats, WhatIsWrongWithADatIsToldWithItsLine) {
    const struct {
        const char* name;
        std::string content;
        std::string told;  // after "yakrotool: FILE"
    } cases[] = {
        {"an unclosed game", "clrmamepro ( name x )\n\ngame (\n  name a\n  rom ( name a size 1 crc 00000000 )\n",
         ":3: unclosed block opened at line 3"},
        {"an unclosed nested block", "game (\n name a\n disk ( name b\n)\n", ":1: unclosed block opened at line 1"},
        {"a rom without a size", "game (\n name a\n\n rom ( name a crc 00000000 )\n)\n", ":4: a rom without a size"},
        {"a SHA-1 of 39 digits",
         "game ( name a\n rom ( name a size 1 crc 00000000 sha1 0123456789012345678901234567890123456789 )\n"
         " rom ( name b size 1 sha1 012345678901234567890123456789012345678 ) )\n",
         ":3: a SHA-1 that is not 40 hex digits: '012345678901234567890123456789012345678'"},
        {"a CRC32 of 7 digits in XML",
         "<datafile>\n<game name=\"a\">\n<rom name=\"a\" size=\"1\" crc=\"1234567\"/>\n</game>\n</datafile>\n",
         ":3: a CRC32 that is not 8 hex digits: '1234567'"},
        {"a size that is no number", "game ( name a rom ( name a size 1k crc 00000000 ) )\n",
         ":1: a rom size that is not a number: '1k'"},
        {"an open quote", "game (\n name \"a\n rom ( name a size 1 ) )\n",
         ":2: a quoted text opened at line 2 is not closed"},
        {"a value missing", "game (\n name a\n rom ( name a size )\n)\n", ":3: 'size' has no value"},
        {"a stray close", "game ( name a )\n)\n", ":2: a block's name was expected, not ')'"},
        {"malformed XML", "<datafile>\n  <game name=\"x\">\n</datafile>\n", ":3: not well-formed XML: mismatched tag"},
        {"a list of no ROM", "clrmamepro ( name x )\ngame ( name a )\n", ": the list names no ROM"},
        {"an XML list of no ROM", "<datafile><header><name>x</name></header></datafile>\n", ": the list names no ROM"},
        {"plain text", "These are my games.\n", ": not a DAT file (neither Logiqx XML nor clrmamepro text)"},
        {"empty", "", ": not a DAT file (neither Logiqx XML nor clrmamepro text)"},
        {"a game name past 64 KiB", "game ( name " + std::string(65537, 'a') + " rom ( name a size 1 ) )\n",
         ":1: a game name longer than 64 KiB, which no real name is"},
        {"a rom name past 64 KiB in XML",
         "<datafile>\n<game name=\"a\"><rom name=\"" + std::string(65537, 'b') + "\" size=\"1\"/></game></datafile>\n",
         ":2: a rom name longer than 64 KiB, which no real name is"},
        {"a list's name blown up past 64 KiB by an entity",
         "<!DOCTYPE datafile [<!ENTITY e \"" + std::string(1024, 'e') + "\">]>\n<datafile><header>\n<name>" +
             [] {
                 // Seventy uses of a 1024-character entity expand to 71680 characters, past the
                 // limit of 65536, while the references themselves take only 210. The limit must
                 // therefore be applied to the expanded text, and the line told is that of the
                 // name element.
                 std::string uses;
                 for (int i = 0; i < 70; ++i) uses += "&e;";
                 return uses;
             }() +
             "</name></header></datafile>\n",
         ":3: the list's name is longer than 64 KiB, which no real name is"},
        {"an HTML page", "<!DOCTYPE html>\n<html><body>Not found</body></html>\n",
         ": not a DAT file (neither Logiqx XML nor clrmamepro text)"},
        {"a software list", "<?xml version=\"1.0\"?>\n<softwarelist name=\"snes\"></softwarelist>\n",
         ": not a DAT file (neither Logiqx XML nor clrmamepro text)"},
    };
    fixtures::temp_dir dir;
    // A readable image, so that the list is the only thing wrong with each run.
    rom_image{}.writeto(dir / "game.smc");
    for (const auto& c : cases) {
        // Each case overwrites the same bad.dat, XML content included, so the format has to be
        // told from the content and not from the extension.
        fixtures::write_file(dir / "bad.dat", c.content);
        const run r = yakrotool({"verify", "--dat", dir / "bad.dat", dir / "game.smc"});
        // The whole of standard error is compared, so a second message or a line of totals would
        // fail the case.
        EXPECT_EQ(r.err, "yakrotool: " + dir / "bad.dat" + c.told + "\n") << c.name;
        // No row for game.smc shows that the run ended before classing the image.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.code, 2) << c.name;
    }
}

}  // namespace
