#pragma once

#include <optional>
#include <string>
#include <vector>

#include "collection/game_titles.h"
#include "platform/status.h"
#include "tool/command_line_names.h"

namespace tool {

// The options of one game per title and of the kinds left out, which verify and rename take alike.
inline const command_option one_per_title_option{
    "one-per-title", 0, nullptr, "one game per title: the version kept by the preferences, the others not wanted"};
inline const command_option exclude_option{
    "exclude", 0, "KINDS",
    "leave out games of these kinds: beta, proto, demo, sample,\nprogram, bios, pirate, unlicensed, aftermarket"};
inline const command_option prefer_region_option{"prefer-region", 0, "REGIONS",
                                                 "with --one-per-title, keep games of these regions first"};
inline const command_option prefer_language_option{"prefer-language", 0, "LANGUAGES",
                                                   "with --one-per-title, then games in these languages (En, Fr, ...)"};
inline const command_option clone_list_option{"clone-list", 0, "FILE",
                                              "with --one-per-title, the games a clone list (JSON) groups are one\n"
                                              "title, its priorities ranked after the regions"};

// A command's options with these added before the last, --help.
std::vector<command_option> with_title_options(std::vector<command_option> options);

// What is wrong with these options, a usage error: a word no rule knows, or a preference or a
// clone list without --one-per-title.
std::optional<std::string> title_problem(const parsed_options& options);

// The rules that the options give, once title_problem finds nothing wrong with them.
collection::title_rules title_rules_of(const parsed_options& options);

// Reads the clone list that --clone-list names into clones, for the rules; a file that cannot be
// read or is no clone list is told on err, and false returned.
bool read_clone_list(const parsed_options& options, collection::clone_list& clones, collection::title_rules& rules,
                     std::ostream& err);

}  // namespace tool
