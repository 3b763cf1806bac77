/*
 * Turns the one-game-per-title options of a command line into the rules that games are chosen by.
 * Both title_problem and title_rules_of go through read_rules: the first keeps only the reason of
 * a failure, the second only the rules, so the check before the run and the run itself cannot
 * disagree. The clone list is read apart, by read_clone_list, as it is a file whose reading may
 * fail during the run.
 */
#include "tool/title_options.h"

#include "tool/tool_output.h"

namespace tool {

std::vector<command_option> with_title_options(std::vector<command_option> options) {
    // The list must hold at least one option, as end() - 1 has to be the place of its last one.
    options.insert(options.end() - 1, {one_per_title_option, exclude_option, prefer_region_option,
                                       prefer_language_option, clone_list_option});
    return options;
}

namespace {

platform::Status read_rules(const parsed_options& options, collection::title_rules& rules) {
    rules.one_per_title = options.has(one_per_title_option);
    for (const command_option* preference : {&prefer_region_option, &prefer_language_option, &clone_list_option})
        if (options.has(*preference) && !rules.one_per_title)
            return platform::Status::invalid("--" + std::string(preference->long_name) + " needs --one-per-title");
    // Hands each value of a repeated option to its reader in turn; the first one refused ends it,
    // with the option's name put before the reason. An option not given is no failure.
    const auto each_value = [&](const command_option& option, auto read) {
        if (!options.has(option)) return platform::Status::success();
        for (const std::string& words : options.values(option))
            if (platform::Status given = read(words, rules); !given)
                return given.with_reason("--" + std::string(option.long_name) + ": " + given.reason());
        return platform::Status::success();
    };
    if (platform::Status read = each_value(exclude_option, collection::read_exclusions); !read) return read;
    if (platform::Status read = each_value(prefer_region_option, collection::read_preferred_regions); !read)
        return read;
    return each_value(prefer_language_option, collection::read_preferred_languages);
}

}  // namespace

std::optional<std::string> title_problem(const parsed_options& options) {
    collection::title_rules rules;
    const platform::Status read = read_rules(options, rules);
    return read ? std::nullopt : std::optional(read.reason());
}

collection::title_rules title_rules_of(const parsed_options& options) {
    collection::title_rules rules;
    // Whatever is wrong with the options was told by title_problem before the run.
    [[maybe_unused]] const platform::Status read = read_rules(options, rules);
    return rules;
}

bool read_clone_list(const parsed_options& options, collection::clone_list& clones, collection::title_rules& rules,
                     std::ostream& err) {
    if (!options.has(clone_list_option)) return true;
    const std::string& path = options.value(clone_list_option);
    if (const platform::Status read = collection::clone_list::read(path, clones); !read) {
        report_file(err, read.place().empty() ? path : path + ":" + read.place(), read.reason());
        return false;
    }
    // Only the address is kept, so clones must outlive the rules and whatever they are moved into.
    rules.clones = &clones;
    return true;
}

}  // namespace tool
