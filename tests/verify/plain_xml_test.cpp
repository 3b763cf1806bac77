/*
 * Runs literal XML texts through two readers of the same game lists, the quick read_plain_logiqx
 * and the complete read_logiqx_fully, and holds their answers against each other. The first test
 * takes texts both must accept and compares the game names each one collects. The second takes
 * texts the quick reader must decline and sorts them by whether the full reader calls them
 * malformed. The two readers report in opposite senses: the quick one returns true on success,
 * while the full one returns a problem that is empty on success.
 */
#include "verify/plain_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "verify/logiqx_dat.h"

namespace {

// Copies the names in list order, so comparing the result also catches a changed order, a missing
// game or one listed twice.
std::vector<std::string> games_of(const verify::dat_list& list) {
    std::vector<std::string> games;
    for (std::size_t g = 0; g < list.game_count(); ++g) games.emplace_back(list.game(g));
    return games;
}

// The first three bytes are the UTF-8 byte order mark. This has to begin a text, since a
// declaration after anything else is malformed, as a case further down shows with a single blank.
const std::string declaration = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
// Names an external DTD but has no internal subset in brackets, which is the form the quick reader
// declines.
const std::string doctype =
    "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
    "\"http://www.logiqx.com/Dats/datafile.dtd\">\n";

// What lists hold is read quickly, exactly as the full parser reads it.
TEST(plain_xml, ReadsPlainListsAsTheFullParserDoes) {
    // The expected names are decoded UTF-8: &#233; becomes C3 A9 and &#x263A; becomes E2 98 BA. A
    // machine counts as a game, but a game inside header does not, so the last case yields only x.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> games;
    } cases[] = {
        {"declaration, DOCTYPE, comments",
         declaration + "<!-- made by hand -->\n" + doctype +
             "<datafile>\n\t<header><name>N</name></header>\n\t<!-- games -->\n"
             "\t<game name=\"A &amp; B &#233;&#x263A;\"><description>a &lt;b&gt; ]</description>"
             "<rom name=\"a\" size=\"1\" crc=\"00000000\"/></game>\n"
             "\t<machine name='Caf\xC3\xA9 \"quoted\"' ><rom name=\"m\" size = '2' crc=\"00000001\" /></machine>\n"
             "</datafile>\n<!-- end -->\n",
         {"A & B \xC3\xA9\xE2\x98\xBA", "Caf\xC3\xA9 \"quoted\""}},
        {"an empty datafile", "<datafile/>", {}},
        {"games without roms and other elements",
         "<datafile><game name=\"x\"/><header><game name=\"no\"/></header></datafile>",
         {"x"}},
    };
    for (const auto& c : cases) {
        // Fresh lists for each case keep one text's games out of the next comparison.
        verify::dat_list quick, full;
        EXPECT_TRUE(verify::read_plain_logiqx(c.text, quick)) << c.name;
        EXPECT_EQ(games_of(quick), c.games) << c.name;
        EXPECT_FALSE(verify::read_logiqx_fully(c.text, full)) << c.name;
        EXPECT_EQ(games_of(full), c.games) << c.name;
    }
}

// Anything outside the plain form, or wrong, is left to the full parser, which tells the fault;
// the quick reader never takes a text the full parser refuses.
TEST(plain_xml, LeavesEverythingElseToTheFullParser) {
    // well_formed separates broken XML from legal XML that the quick reader merely declines. The
    // byte E9 shows the difference: it is malformed as UTF-8 but a proper letter once the
    // declaration names ISO-8859-1.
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
        verify::dat_list quick, full;
        EXPECT_FALSE(verify::read_plain_logiqx(c.text, quick)) << c.name;
        const auto problem = verify::read_logiqx_fully(c.text, full);
        // A problem alone is not enough, because the full reader may refuse well-formed text for
        // another reason; only this prefix marks an XML fault, so changing that wording breaks the
        // test.
        const bool refused_as_xml = problem && problem->reason.starts_with("not well-formed XML");
        EXPECT_EQ(refused_as_xml, !c.well_formed) << c.name;
    }
}

}  // namespace
