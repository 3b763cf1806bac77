/*
 * Tests how a clone list puts games into groups and how those groups decide which release is kept.
 * The two texts below belong together: the first two tests parse the clone list, one matching
 * names against it directly, the other passing it with the parsed games to game_titles under the
 * one-per-title rule. The last test feeds parse small broken lists and checks the reason it gives.
 * A change to a game or a group in the texts therefore shows in both of the first two tests.
 */
#include "collection/clone_list.h"

#include <gtest/gtest.h>

#include "collection/game_titles.h"
#include "dat/dat_file.h"

namespace {

// Names no rule of names could join: two regional names of one game, a game known by two names
// matched by a regular expression with a compilation that holds it, and a game whose Japanese
// release a filter sends to a group of its own.
const char* const games_text =
    "clrmamepro ( name Plain )\n"
    "game ( name \"Elnard (Japan)\" rom ( name e size 1 crc 00000001 ) )\n"
    "game ( name \"The 7th Saga (USA)\" rom ( name s size 1 crc 00000002 ) )\n"
    "game ( name \"Aero Fighters (USA)\" rom ( name a size 1 crc 00000003 ) )\n"
    "game ( name \"Sonic Wings (Japan)\" rom ( name w size 1 crc 00000004 ) )\n"
    "game ( name \"A.S.P. - Air Strike Patrol (USA)\" rom ( name p size 1 crc 00000005 ) )\n"
    "game ( name \"Desert Fighter (Europe)\" rom ( name d size 1 crc 00000006 ) )\n"
    "game ( name \"Game Pack (USA)\" rom ( name g size 1 crc 00000007 ) )\n"
    "game ( name \"Regional (USA)\" rom ( name r size 1 crc 00000008 ) )\n"
    "game ( name \"Regional (Japan)\" rom ( name j size 1 crc 00000009 ) )\n"
    "game ( name \"Pilot (USA) (Beta)\" rom ( name b size 1 crc 00000010 ) )\n"
    "game ( name \"Pilot (USA)\" rom ( name l size 1 crc 00000011 ) )\n";

// Each variant tries something different: a term in another letter case with a priority of its
// own, full and region-free names, a regular expression with a superset, a filter that renames the
// group, and a term that carries a tag. The string is raw, so the doubled backslashes reach the
// JSON parser, which leaves a single one to escape the dot in the expression.
const char* const clones_text = R"json({"description": {"name": "SNES"}, "variants": [
  {"group": "The 7th Saga", "titles": [{"searchTerm": "The 7th Saga"}, {"searchTerm": "elnard", "priority": 2}]},
  {"group": "Aero Fighters", "titles": [{"searchTerm": "Aero Fighters (USA)", "nameType": "full"},
                                        {"searchTerm": "Sonic Wings", "nameType": "regionFree"}]},
  {"group": "A.S.P.", "titles": [{"searchTerm": "(A\\.S\\.P\\.|Desert Fighter) .*", "nameType": "regex"}],
   "supersets": [{"searchTerm": "Game Pack"}], "compilations": [], "categories": ["Action"]},
  {"group": "Regional", "titles": [{"searchTerm": "Regional", "filters": [
    {"conditions": {"matchRegions": ["Japan"]}, "results": {"group": "Regional JP"}}]}]},
  {"group": "Pilot Beta", "titles": [{"searchTerm": "Pilot (Beta)"}]}
]})json";

TEST(clone_list, EachNameTypeFilterAndSupersetPutsTheGameInItsGroup) {
    collection::clone_list clones;
    ASSERT_TRUE(collection::clone_list::parse(clones_text, clones).ok());
    // Where the list gives no priority, 1 is expected; only the elnard term sets another. Game
    // Pack is found through the supersets of A.S.P., as its titles expression does not fit that
    // name.
    const struct {
        const char* game;
        const char* group;
        std::uint32_t priority;
    } table[] = {
        {"Elnard (Japan)", "The 7th Saga", 2},
        {"The 7th Saga (USA)", "The 7th Saga", 1},
        {"Aero Fighters (USA)", "Aero Fighters", 1},
        {"Sonic Wings (Japan)", "Aero Fighters", 1},
        {"A.S.P. - Air Strike Patrol (USA)", "A.S.P.", 1},
        {"Desert Fighter (Europe)", "A.S.P.", 1},
        {"Game Pack (USA)", "A.S.P.", 1},
        {"Regional (USA)", "Regional", 1},
        {"Regional (Japan)", "Regional JP", 1},
        {"Pilot (USA) (Beta)", "Pilot Beta", 1},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.game);
        const std::optional<collection::clone_match> found = clones.match(row.game);
        // This has to be an ASSERT, since the lines after it dereference found; a missing match
        // ends the test at that row.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->group, row.group);
        EXPECT_EQ(found->priority, row.priority);
    }
    // The term's tag is not among the game's; a full name that differs; no entry at all.
    for (const char* unnamed : {"Pilot (USA)", "Aero Fighters (Japan)", "Zelda (USA)"})
        EXPECT_FALSE(clones.match(unnamed).has_value()) << unnamed;
}

// A group is one title whatever its names; the regions rank first, then the clone list's
// priority, then the other rules; a game no entry names keeps its name's title.
TEST(clone_list, AGroupIsOneTitleRankedByRegionThenPriority) {
    dat::dat_list dats;
    ASSERT_TRUE(dats.add_text(games_text).ok());
    collection::clone_list clones;
    ASSERT_TRUE(collection::clone_list::parse(clones_text, clones).ok());
    // Returns the games still wanted when nothing is held yet, in the order of the list, with
    // region as the preference.
    const auto kept = [&](const char* region) {
        collection::title_rules rules;
        rules.one_per_title = true;
        // The rules hold a pointer, so clones has to outlive the titles built from them.
        rules.clones = &clones;
        if (*region) {
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and would
            // not compile in a lambda that returns a vector.
            EXPECT_TRUE(collection::read_preferred_regions(region, rules).ok());
        }
        const collection::game_titles titles(dats, std::move(rules));
        std::vector<std::string> games;
        // A vector of that size starts out all false, which means that no game is held.
        const std::vector<bool> wanted = titles.missing(std::vector<bool>(dats.game_count()));
        for (std::size_t game = 0; game < wanted.size(); ++game)
            if (wanted[game]) games.emplace_back(dats.game(game));
        return games;
    };
    // Eleven games come down to seven: Elnard, Sonic Wings, Desert Fighter and Game Pack give way
    // to another member of their group. Both Regional games stay because the filter puts the
    // Japanese one in its own group, and Pilot (USA) stays beside its beta because no entry names
    // it.
    EXPECT_EQ(kept(""),
              (std::vector<std::string>{"The 7th Saga (USA)", "Aero Fighters (USA)", "A.S.P. - Air Strike Patrol (USA)",
                                        "Regional (USA)", "Regional (Japan)", "Pilot (USA) (Beta)", "Pilot (USA)"}));
    // Elnard has priority 2 against 1 for The 7th Saga, yet wins once Japan is preferred, so the
    // region is weighed before the priority. It comes first because it stands first in games_text.
    EXPECT_EQ(kept("Japan")[0], "Elnard (Japan)");
    EXPECT_EQ(kept("Japan")[1], "Sonic Wings (Japan)");
}

// Each text has one thing wrong, so that the reason can only come from that. Variants and titles
// are counted from 1 in the reasons, so the first variant is variant 1.
TEST(clone_list, AFileThatIsNoCloneListIsRefusedWithWhy) {
    const struct {
        const char* name;
        const char* text;
        const char* why;
    } cases[] = {
        {"not JSON", "{\"variants\": [", "it is not JSON"},
        {"no variants", "{\"description\": {}}", "it has no list of variants"},
        {"a variant without a group", "{\"variants\": [{\"titles\": []}]}", "variant 1 has no group"},
        {"an entry without a term", "{\"variants\": [{\"group\": \"G\", \"titles\": [{\"nameType\": \"full\"}]}]}",
         "variant 1's titles 1 has no searchTerm"},
        {"a name type not known",
         "{\"variants\": [{\"group\": \"G\", \"titles\": [{\"searchTerm\": \"x\", \"nameType\": \"fuzzy\"}]}]}",
         "has a nameType that is none of"},
        {"no regular expression",
         "{\"variants\": [{\"group\": \"G\", \"titles\": [{\"searchTerm\": \"(\", \"nameType\": \"regex\"}]}]}",
         "has a searchTerm that is no regular expression"},
        {"a priority below zero",
         "{\"variants\": [{\"group\": \"G\", \"titles\": [{\"searchTerm\": \"x\", \"priority\": -1}]}]}",
         "has a priority that is no whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        collection::clone_list clones;
        const platform::Status read = collection::clone_list::parse(c.text, clones);
        // Three things are checked: the kind of status, the prefix that all the reasons share, and
        // the part particular to the case. That part is looked for anywhere in the reason, since
        // some of the expected texts leave out the place named before them.
        EXPECT_TRUE(read.is_corrupt());
        EXPECT_TRUE(read.reason().starts_with("not a clone list: ")) << read.reason();
        EXPECT_NE(read.reason().find(c.why), std::string::npos) << read.reason();
    }
}

}  // namespace
