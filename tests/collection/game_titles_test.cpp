// One game per title: what a list's names tell, and which version a collector's preferences keep.
#include "collection/game_titles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/game_name.h"
#include "dat/dat_file.h"

namespace {

using collection::facts_of;

std::vector<std::string> region_names(const std::vector<collection::region>& regions) {
    std::vector<std::string> names;
    for (const collection::region r : regions) names.emplace_back(collection::region_name(r));
    return names;
}

std::vector<std::string> language_codes(const std::vector<collection::language>& languages) {
    std::vector<std::string> codes;
    for (const collection::language l : languages) codes.push_back({static_cast<char>(l >> 8), static_cast<char>(l)});
    return codes;
}

TEST(game_name, ReadsTheTitleRegionsLanguagesRevisionAndKindOfAName) {
    struct named {
        const char* name;
        const char* title;
        std::vector<std::string> regions, languages;
        std::vector<std::uint32_t> revision;
        std::size_t other_tags;
        unsigned kinds;
    };
    const std::vector<named> table{
        {"Super Mario World (USA)", "super mario world", {"USA"}, {"En"}, {}, 0, 0},
        {"Super  Mario   World (Europe) (Rev 1)", "super mario world", {"Europe"}, {"En"}, {1}, 0, 0},
        {"Street Racer (Europe) (En,Fr,De,Es,It)",
         "street racer",
         {"Europe"},
         {"En", "Fr", "De", "Es", "It"},
         {},
         0,
         0},
        {"Tetris & Dr. Mario (USA, Europe) (Rev A)", "tetris & dr. mario", {"USA", "Europe"}, {"En"}, {1}, 0, 0},
        {"Hoshi no Kirby (Japan) (Rev B)", "hoshi no kirby", {"Japan"}, {"Ja"}, {2}, 0, 0},
        // Revisions as the real lists write them too, in any letter case.
        {"DuckTales (World) (REV-A) (NES Conversion)", "ducktales", {"World"}, {"En"}, {1}, 1, 0},
        {"DuckTales (World) (REV-H) (NES Conversion)", "ducktales", {"World"}, {"En"}, {8}, 1, 0},
        {"Game (Japan) (Rev A1)", "game", {"Japan"}, {"Ja"}, {1, 1}, 0, 0},
        {"Game (Japan) (rev b)", "game", {"Japan"}, {"Ja"}, {2}, 0, 0},
        {"Game (Japan) (V1.2)", "game", {"Japan"}, {"Ja"}, {1, 2}, 0, 0},
        {"Rockfall (World) (Unl)", "rockfall", {"World"}, {"En"}, {}, 1, collection::unlicensed},
        {"Star Pilot (Germany) (Beta 2) [b]", "star pilot", {"Germany"}, {"De"}, {}, 2, collection::beta},
        {"Moon Racer (Japan) (Proto) (v1.1)", "moon racer", {"Japan"}, {"Ja"}, {1, 1}, 1, collection::proto},
        {"Pilot Wings (USA) (Auto Demo)", "pilot wings", {"USA"}, {"En"}, {}, 1, collection::demo},
        {"[BIOS] Satellaview (Japan)", "[bios] satellaview", {"Japan"}, {"Ja"}, {}, 0, collection::bios},
        {"Game (Hong Kong, Taiwan) (Virtual Console)", "game", {"Hong Kong", "Taiwan"}, {"Zh"}, {}, 1, 0},
        {"Game (Brazil) (Pirate) (Aftermarket)",
         "game",
         {"Brazil"},
         {"Pt"},
         {},
         2,
         collection::pirate | collection::aftermarket},
        // A tag that is not all regions is another tag; a name without tags is its own title.
        {"Game (USA, Moon) (Sample) (Program)", "game", {}, {}, {}, 3, collection::sample | collection::program},
        {"Plain Name", "plain name", {}, {}, {}, 0, 0},
    };
    for (const named& row : table) {
        const collection::name_facts facts = facts_of(row.name);
        EXPECT_EQ(facts.title, row.title) << row.name;
        EXPECT_EQ(region_names(facts.regions), row.regions) << row.name;
        EXPECT_EQ(language_codes(facts.languages), row.languages) << row.name;
        EXPECT_EQ(facts.revision, row.revision) << row.name;
        EXPECT_EQ(facts.other_tags, row.other_tags) << row.name;
        EXPECT_EQ(facts.kinds, row.kinds) << row.name;
    }
}

// A small parent/clone list in the No-Intro style: the versions of three titles, each a clone of
// its parent, a clone under another name, and a title whose every game is a beta.
const char* const list_text =
    "clrmamepro ( name Small )\n"
    "game ( name \"Alpha (Japan)\" cloneof \"Alpha (USA)\" rom ( name a1 size 1 crc 00000001 ) )\n"
    "game ( name \"Alpha (USA) (Beta)\" cloneof \"Alpha (USA)\" rom ( name a2 size 1 crc 00000002 ) )\n"
    "game ( name \"Alpha (USA) (Virtual Console)\" cloneof \"Alpha (USA)\" rom ( name a3 size 1 crc 00000003 ) )\n"
    "game ( name \"Alpha (USA)\" rom ( name a4 size 1 crc 00000004 ) )\n"
    "game ( name \"Alpha (USA) (Rev 1)\" cloneof \"Alpha (USA)\" rom ( name a5 size 1 crc 00000005 ) )\n"
    "game ( name \"Alpha (Europe) (En,Fr,De)\" cloneof \"Alpha (USA)\" rom ( name a6 size 1 crc 00000006 ) )\n"
    "game ( name \"Beta Quest (Germany)\" rom ( name b1 size 1 crc 00000011 ) )\n"
    "game ( name \"Beta Quest (France)\" cloneof \"Beta Quest (Germany)\" rom ( name b2 size 1 crc 00000012 ) )\n"
    "game ( name \"Beta Quest (Spain)\" cloneof \"Beta Quest (Germany)\" rom ( name b3 size 1 crc 00000013 ) )\n"
    "game ( name \"Gamma no Bouken (Japan)\" cloneof \"Gamma (Europe)\" rom ( name g1 size 1 crc 00000021 ) )\n"
    "game ( name \"Gamma (Europe)\" rom ( name g2 size 1 crc 00000022 ) )\n"
    "game ( name \"Delta (USA) (Beta)\" rom ( name d1 size 1 crc 00000031 ) )\n"
    "game ( name \"Delta (USA) (Beta 2)\" cloneof \"Delta (USA) (Beta)\" rom ( name d2 size 1 crc 00000032 ) )\n";

// The game each title keeps, in the list's order of titles.
std::vector<std::string> kept(const dat::dat_list& dats, collection::title_rules rules) {
    const collection::game_titles titles(dats, std::move(rules));
    const std::vector<bool> wanted = titles.missing(std::vector<bool>(dats.game_count()));
    std::vector<std::string> games;
    for (std::size_t game = 0; game < wanted.size(); ++game)
        if (wanted[game]) games.emplace_back(dats.game(game));
    return games;
}

collection::title_rules rules_of(const char* regions, const char* languages, const char* excluded) {
    collection::title_rules rules;
    rules.one_per_title = true;
    if (*regions) {
        EXPECT_TRUE(collection::read_preferred_regions(regions, rules).ok());
    }
    if (*languages) {
        EXPECT_TRUE(collection::read_preferred_languages(languages, rules).ok());
    }
    if (*excluded) {
        EXPECT_TRUE(collection::read_exclusions(excluded, rules).ok());
    }
    return rules;
}

TEST(game_titles, EachTitleKeepsTheVersionThePreferencesRankFirst) {
    dat::dat_list dats;
    ASSERT_TRUE(dats.add_text(list_text).ok());
    struct preference {
        const char *regions, *languages, *excluded;
        std::vector<std::string> kept;
    };
    const std::vector<preference> table{
        // No preference: fewest other tags, then the highest revision, then the earlier.
        {"", "", "", {"Alpha (USA) (Rev 1)", "Beta Quest (Germany)", "Gamma no Bouken (Japan)", "Delta (USA) (Beta)"}},
        {"usa,eur", "", "beta", {"Alpha (USA) (Rev 1)", "Beta Quest (Germany)", "Gamma (Europe)"}},
        {"Japan", "", "", {"Alpha (Japan)", "Beta Quest (Germany)", "Gamma no Bouken (Japan)", "Delta (USA) (Beta)"}},
        // A region none of the title's games has ranks nothing: the title is still kept.
        {"Korea,Europe",
         "",
         "",
         {"Alpha (Europe) (En,Fr,De)", "Beta Quest (Germany)", "Gamma (Europe)", "Delta (USA) (Beta)"}},
        // Languages rank after regions.
        // Europe's release speaks English only: it ranks with Japan's, and the earlier stays.
        {"",
         "Fr,Es",
         "",
         {"Alpha (Europe) (En,Fr,De)", "Beta Quest (France)", "Gamma no Bouken (Japan)", "Delta (USA) (Beta)"}},
        {"Spain",
         "Fr",
         "",
         {"Alpha (Europe) (En,Fr,De)", "Beta Quest (Spain)", "Gamma no Bouken (Japan)", "Delta (USA) (Beta)"}},
    };
    for (const preference& row : table)
        EXPECT_EQ(kept(dats, rules_of(row.regions, row.languages, row.excluded)), row.kept)
            << row.regions << " / " << row.languages << " / " << row.excluded;
}

// What a list has of what it wants, by titles or by games, excluded ones neither counted nor
// wanted.
TEST(game_titles, TheListCountsTitlesOrGamesLessThoseLeftOut) {
    dat::dat_list dats;
    ASSERT_TRUE(dats.add_text(list_text).ok());
    std::vector<bool> found(dats.game_count());
    found[0] = true;   // Alpha (Japan)
    found[12] = true;  // Delta (USA) (Beta 2)
    const collection::game_titles by_title(dats, rules_of("", "", ""));
    EXPECT_EQ(by_title.have(found).front().have, 2u);
    EXPECT_EQ(by_title.have(found).front().of, 4u);
    EXPECT_STREQ(by_title.counted(), "titles");
    const collection::game_titles without_betas(dats, rules_of("", "", "beta,proto"));
    EXPECT_EQ(without_betas.have(found).front().have, 1u);
    EXPECT_EQ(without_betas.have(found).front().of, 3u);
    // Found titles want nothing more; the others want their kept game.
    std::vector<std::string> still_wanted;
    const std::vector<bool> wanted = without_betas.missing(found);
    for (std::size_t game = 0; game < wanted.size(); ++game)
        if (wanted[game]) still_wanted.emplace_back(dats.game(game));
    EXPECT_EQ(still_wanted, (std::vector<std::string>{"Beta Quest (Germany)", "Gamma no Bouken (Japan)"}));
    collection::title_rules games_only;
    ASSERT_TRUE(collection::read_exclusions("beta", games_only).ok());
    const collection::game_titles by_game(dats, games_only);
    EXPECT_EQ(by_game.have(found).front().have, 1u);
    EXPECT_EQ(by_game.have(found).front().of, 10u);
}

TEST(game_titles, AWordNoRuleKnowsIsRefusedByName) {
    collection::title_rules rules;
    EXPECT_EQ(collection::read_exclusions("beta,betas", rules).reason(),
              "'betas' is no kind of game (beta, proto, demo, sample, program, bios, pirate, unlicensed, aftermarket)");
    EXPECT_EQ(collection::read_preferred_regions("USA,Narnia", rules).reason(), "'Narnia' is no region the lists name");
    EXPECT_EQ(collection::read_preferred_languages("English", rules).reason(),
              "'English' is no two-letter language code");
}

}  // namespace

namespace {

// The titles a list's relations give: how many, and the game each keeps.
struct titled {
    std::size_t titles;
    std::vector<std::string> kept;
};

titled titles_of(const std::string& list) {
    dat::dat_list dats;
    EXPECT_TRUE(dats.add_text(list).ok());
    const collection::game_titles titles(dats, rules_of("", "", ""));
    return {titles.have(std::vector<bool>(dats.game_count())).front().of, kept(dats, rules_of("", "", ""))};
}

std::string logiqx(const std::string& games) {
    return "<?xml version=\"1.0\"?>\n<datafile><header><name>Relations</name></header>\n" + games + "</datafile>\n";
}

std::string logiqx_game(const std::string& name, const std::string& relation, int crc) {
    return "<game name=\"" + name + "\" " + relation + "><rom name=\"r" + std::to_string(crc) + "\" size=\"1\" crc=\"" +
           std::to_string(10000000 + crc) + "\"/></game>\n";
}

}  // namespace

// In a list that relates its games, the relations make its titles, whatever the names say: two
// parents of one name stay apart, a clone of another name joins its parent (by cloneof or by
// cloneofid), a chain is one title from its root, and a cycle or a missing parent is broken.
TEST(game_titles, AListsRelationsMakeItsTitles) {
    const std::string by_ids =
        logiqx(logiqx_game("Aero Fighters (USA)", "id=\"0010\"", 1) +
               logiqx_game("Sonic Wings (Japan)", "id=\"0011\" cloneofid=\"0010\"", 2) +
               logiqx_game("Casper (USA)", "id=\"0020\"", 3) + logiqx_game("Casper (Japan)", "id=\"0021\"", 4));
    EXPECT_EQ(titles_of(by_ids).titles, 3u);
    EXPECT_EQ(titles_of(by_ids).kept,
              (std::vector<std::string>{"Aero Fighters (USA)", "Casper (USA)", "Casper (Japan)"}));
    const std::string by_names =
        logiqx(logiqx_game("Elnard (Japan)", "cloneof=\"The 7th Saga (USA)\"", 1) +
               logiqx_game("The 7th Saga (USA)", "", 2) + logiqx_game("Loop A (USA)", "cloneof=\"Loop B (USA)\"", 3) +
               logiqx_game("Loop B (USA)", "cloneof=\"Loop A (USA)\"", 4) +
               logiqx_game("Orphan (USA)", "cloneof=\"Nowhere (USA)\"", 5));
    EXPECT_EQ(titles_of(by_names).titles, 3u);
    // A chain of clones, each of the one before, in clrmamepro text: one title, its root's.
    std::string chain = "clrmamepro ( name Chain )\n";
    for (int link = 0; link < 10000; ++link)
        chain += "game ( name \"Link " + std::to_string(link) + " (USA)\"" +
                 (link == 0 ? std::string() : " cloneof \"Link " + std::to_string(link - 1) + " (USA)\"") +
                 " rom ( name r" + std::to_string(link) + " size 1 crc " + std::to_string(10000000 + link) + " ) )\n";
    const titled chained = titles_of(chain);
    EXPECT_EQ(chained.titles, 1u);
    EXPECT_EQ(chained.kept, std::vector<std::string>{"Link 0 (USA)"});
}
