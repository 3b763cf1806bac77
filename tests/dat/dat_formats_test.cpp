/*
 * Gives small game lists, in clrmamepro text and in Logiqx XML, to the reader and checks what it
 * keeps of them or why it refuses them. Apart from the last test, each fills a fresh dat_list and
 * then asks it for its games, its list names, the ROMs that fit an image, or the status of the
 * reading. The last goes one level down and hands the text reader a sink of its own, so that a
 * failure can strike in the middle of a list. The XML cases stand in tables whose row names are
 * printed when a check fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dat/clrmamepro_dat.h"
#include "dat/dat_file.h"
#include "dat/dat_limits.h"
#include "support/fixtures.h"

namespace {

// Lists are indexed once a file is read, many lists in one file alike; an image is each list's
// that names it, the first ROM of each, in the lists' order, by SHA-1 where a list gives one.
TEST(dat_formats, AnImageIsTheRomOfEachListThatNamesIt) {
    dat::dat_list list;
    const std::string sha1(40, 'a');
    // Both ROMs of this game have the same CRC and no SHA-1, so a lookup of 00000001 must give a
    // and leave out b.
    ASSERT_TRUE(
        list.add_text("game ( name One rom ( name a size 4 crc 00000001 ) rom ( name b size 4 crc 00000001 ) )\n"));
    // The SHA-1 stands only on Two's ROM, beside a CRC that no lookup below asks for; Three can be
    // found only by its CRC.
    ASSERT_TRUE(list.add_text("game ( name Two rom ( name a size 4 crc 00000002 sha1 " + sha1 +
                              " ) )\ngame ( name Three rom ( name b size 4 crc 00000000 ) )\n"));
    // Looks up an image with the SHA-1 of Two's ROM and the given CRC, and joins the hits as
    // "game:rom" in the order matches returns them, so one comparison covers both the choice and
    // the order.
    const auto games_of = [&](const char* crc32) {
        std::string games;
        for (const dat::dat_rom* rom : list.matches({crc32, sha1, 0}, 4))
            games += std::string(games.empty() ? "" : ", ") + std::string(list.game_of(*rom)) + ":" +
                     std::string(list.name_of(*rom));
        return games;
    };
    // The first list answers by CRC and the second by SHA-1, although the CRC of Two's ROM is
    // 00000002.
    EXPECT_EQ(games_of("00000001"), "One:a, Two:a");
    // Three has this CRC, but Two in the same list fits by SHA-1, and that match takes precedence.
    EXPECT_EQ(games_of("00000000"), "Two:a");
    // With a SHA-1 that no ROM has, the CRC decides again: Three alone fits, even though its list
    // gives a SHA-1 for another ROM.
    EXPECT_EQ(list.matches({"00000000", std::string(40, 'b'), 0}, 4).size(), 1u);
    EXPECT_EQ(list.matches({"00000009", std::string(40, 'b'), 0}, 4).size(), 0u);
}

// The text starts with the three bytes of a UTF-8 byte order mark, which must not count as
// something standing before the declaration.
const std::string declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
const std::string doctype =
    "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
    "\"http://www.logiqx.com/Dats/datafile.dtd\">\n";
const std::string one_rom = "<rom name=\"r\" size=\"1\" crc=\"00000000\"/>";

// What lists hold, in every form XML allows: references, comments, quotes, CR LF in the header.
TEST(logiqx, ReadsTheGamesAndTheListsNameAsXmlGivesThem) {
    // References come out as UTF-8: &#233; gives C3 A9 and &#x263A; gives E2 98 BA. Both game and
    // machine elements make games, while a game inside the header does not. A lone CR and a CR LF
    // each become one LF, as XML prescribes.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> games;
        std::string list_name;
    } cases[] = {
        {"declaration, DOCTYPE, comments",
         declaration + "<!-- made by hand -->\n" + doctype +
             "<datafile>\n\t<header><name>N</name></header>\n\t<!-- games -->\n"
             "\t<game name=\"A &amp; B &#233;&#x263A;\"><description>a &lt;b&gt; ]</description>" +
             one_rom + "</game>\n\t<machine name='Caf\xC3\xA9 \"quoted\"' >" + one_rom +
             "</machine>\n</datafile>\n<!-- end -->\n",
         {"A & B \xC3\xA9\xE2\x98\xBA", "Caf\xC3\xA9 \"quoted\""},
         "N"},
        {"games without roms and other elements",
         "<datafile><game name=\"x\">" + one_rom + "</game><header><game name=\"no\"/></header></datafile>",
         {"x"},
         ""},
        {"line ends in the list's name",
         "<datafile><header><name>A\rB\r\nC</name></header><game name=\"x\">" + one_rom + "</game></datafile>",
         {"x"},
         "A\nB\nC"},
    };
    for (const auto& c : cases) {
        dat::dat_list list;
        EXPECT_TRUE(list.add_text(c.text)) << c.name;
        std::vector<std::string> games;
        for (std::size_t g = 0; g < list.game_count(); ++g) games.emplace_back(list.game(g));
        EXPECT_EQ(games, c.games) << c.name;
        // An ASSERT, because front() on an empty vector would be undefined.
        ASSERT_EQ(list.lists().size(), 1u) << c.name;
        EXPECT_EQ(list.lists().front().name, c.list_name) << c.name;
    }
}

// Whether a list is well-formed XML is the XML parser's verdict alone, whatever else it holds.
TEST(logiqx, WhatIsNotWellFormedIsRefusedAsSuch) {
    // The rows marked true may still be refused for another reason, such as a foreign root; they
    // only must not be called malformed.
    const struct {
        const char* name;
        std::string text;
        bool well_formed;
    } cases[] = {
        {"a mismatched end tag", "<datafile><game name=\"x\"></datafile></game>", false},
        {"two roots", "<datafile/><datafile/>", false},
        {"text after the root", "<datafile/>junk", false},
        {"no root", "<!-- nothing -->", false},
        {"attributes without a blank between", "<datafile><game name=\"a\"size=\"1\"/></datafile>", false},
        {"a repeated attribute", "<datafile><game name=\"a\" name=\"b\"/></datafile>", false},
        {"< in an attribute", "<datafile><game name=\"a<b\"/></datafile>", false},
        {"an undefined entity", "<datafile><game name=\"&nbsp;\"/></datafile>", false},
        {"a bare ampersand", "<datafile><game name=\"a & b\"/></datafile>", false},
        {"a reference to a character XML forbids", "<datafile><game name=\"&#1;\"/></datafile>", false},
        {"]]> in text", "<datafile>]]></datafile>", false},
        {"a control character", "<datafile>\x01</datafile>", false},
        {"bytes that are not UTF-8", "<datafile><game name=\"caf\xE9\"/></datafile>", false},
        {"an overlong UTF-8 sequence", "<datafile><game name=\"\xC0\xAF\"/></datafile>", false},
        {"a UTF-8 surrogate", "<datafile><game name=\"\xED\xA0\x80\"/></datafile>", false},
        {"a comment holding --", "<datafile><!-- a -- b --></datafile>", false},
        {"a declaration not at the start", " <?xml version=\"1.0\"?><datafile/>", false},
        {"an unclosed tag", "<datafile><game name=\"x\"", false},
        {"an encoding named utf8", "<?xml version=\"1.0\" encoding=\"utf8\"?><datafile/>", false},
        {"a reference in the declaration", "<?xml version=\"1.0\" encoding=\"utf&#45;8\"?><datafile/>", false},
        {"another encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><datafile><game name=\"caf\xE9\"/></datafile>", true},
        {"an internal subset", "<!DOCTYPE datafile [<!ENTITY e \"x\">]><datafile><game name=\"&e;\"/></datafile>",
         true},
        {"a CDATA section", "<datafile><![CDATA[x]]></datafile>", true},
        {"a processing instruction", "<datafile><?pi x?></datafile>", true},
        {"a tab in an attribute", "<datafile><game name=\"a\tb\"/></datafile>", true},
        {"another root", "<softwarelist/>", true},
    };
    for (const auto& c : cases) {
        dat::dat_list list;
        const platform::Status read = list.add_text(c.text);
        // Only the start of the reason is compared, so the parser's own details behind it can
        // change freely.
        const bool refused_as_xml = !read && read.reason().starts_with("not well-formed XML");
        EXPECT_EQ(refused_as_xml, !c.well_formed) << c.name << ": " << (read ? "read" : read.reason());
    }
}

TEST(dat_formats, ADatLargerThanAGibibyteIsRefusedUnread) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "huge.dat", "");
    // One byte more than 2^30. Extending the empty file leaves a hole, so the test writes no
    // gibibyte to the disk.
    ASSERT_EQ(::truncate((dir / "huge.dat").c_str(), (off_t{1} << 30) + 1), 0);
    dat::dat_list list;
    const platform::Status refused = list.add_file(dir / "huge.dat");
    EXPECT_TRUE(refused.is_too_large());
    EXPECT_EQ(refused.reason(), dir / "huge.dat: larger than 1 GiB, which no DAT file is");
}

// A text list whose reading runs out of memory is refused with the line it had reached, as the
// XML form is.
TEST(dat_formats, ATextListRefusedForMemoryNamesTheLine) {
    struct sink_that_runs_out : dat::dat_sink {
        int games = 0;
        platform::Status name_list(std::string_view) override { return {}; }
        platform::Status version_list(std::string_view) override { return {}; }
        platform::Status add_game(std::string_view, const dat::game_relation&) override {
            // Throws on the third game, c, after a and b have been taken normally.
            if (++games == 3) throw std::bad_alloc();
            return {};
        }
        platform::Status add_rom(const dat::dat_rom_fields&) override { return {}; }
    } list;
    const platform::Status problem = dat::read_clrmamepro(
        "game ( name a rom ( name a size 1 ) )\ngame ( name b )\n\ngame (\n name c\n rom ( name c size 1 ) )\n", list);
    ASSERT_FALSE(problem);
    EXPECT_EQ(problem.place(), "6");
    EXPECT_EQ(problem.reason(), dat::list_out_of_memory);
}

}  // namespace
