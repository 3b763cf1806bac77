#include "settings/settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "platform/profile_document.h"
#include "settings/readini.h"

namespace settings {
namespace {

std::int16_t choice_or_0(std::int16_t value, std::int16_t highest) {
    return value >= 0 && value <= highest ? value : 0;
}

}  // namespace

std::string ini_file_for(const std::string& loader_dir) { return platform::join_path(loader_dir, "yakroload.ini"); }

choices loadini(const std::string& inifile, const std::string& loader_dir) {
    return load_settings(inifile, loader_dir).values;
}

loaded_settings load_settings(const std::string& inifile, const std::string& loader_dir) {
    using loadermod::readiniint;
    using loadermod::readinistr;
    const platform::profile_document file(inifile);
    loaded_settings loaded{{}, file.status()};
    choices& v = loaded.values;
    v.yakrodir = readinistr(section, "yakrodir", file);
    v.warnyakro = readiniint(section, "warnyakro", file);
    v.txtextra = readinistr(section, "txtextra", file);
    v.chkint = choice_or_0(readiniint(section, "int", file), 1);
    v.chkapu = choice_or_0(readiniint(section, "apu", file), 1);
    v.chkapu2 = choice_or_0(readiniint(section, "apu2", file), 1);
    v.chkefrate = choice_or_0(readiniint(section, "efrate", file), 1);
    v.frate = std::clamp<std::int16_t>(readiniint(section, "frate", file), 1, 9);
    v.filter = choice_or_0(readiniint(section, "filter", file), 1);
    v.joy = choice_or_0(readiniint(section, "joy", file), 2);
    v.romt = choice_or_0(readiniint(section, "romt", file), 2);
    v.mode = choice_or_0(readiniint(section, "mode", file), 3);
    v.sg = choice_or_0(readiniint(section, "sg", file), 3);
    // The games directory is written under "smcgames" and read under "smcgames ": the profile
    // functions ignore the blank, and the two meet.
    const std::string games = readinistr(section, "smcgames ", file);
    v.gamesdir = platform::is_existing_directory(games) ? games : loader_dir;
    return loaded;
}

save_result saveini(const choices& current, const std::string& inifile) {
    // The file as it stands now takes the fourteen writes and replaces the old one once.
    platform::profile_document file(inifile);
    if (!file.status()) return {file.status(), {}};
    save_result result;
    const auto write = [&](const char* key, const std::string& value) {
        const platform::Status written = file.write(section, key, value);
        if (written) return;
        result.status = written;
        result.refused.emplace_back(key);
    };
    const auto number = [](std::int16_t value) { return std::to_string(value); };
    write("yakrodir", current.yakrodir);
    write("warnyakro", number(current.warnyakro));
    write("smcgames", current.gamesdir);
    write("txtextra", current.txtextra);
    write("int", number(current.chkint));
    write("apu", number(current.chkapu));
    write("apu2", number(current.chkapu2));
    write("efrate", number(current.chkefrate));
    write("frate", number(current.frate));
    write("filter", number(current.filter));
    write("joy", number(current.joy));
    write("romt", number(current.romt));
    write("mode", number(current.mode));
    write("sg", number(current.sg));
    // An installed loader's settings directory is made at its first save; what keeps it from
    // being made is the cause to tell.
    const std::filesystem::path directory = std::filesystem::path(inifile).parent_path();
    std::error_code made;
    if (!directory.empty() && !std::filesystem::create_directories(directory, made) && made)
        return {platform::Status::failure(
                    made.value(), "The directory " + directory.string() + " could not be made: " + made.message()),
                {}};
    if (const platform::Status saved = file.save(inifile); !saved) return {saved, {}};
    return result;
}

}  // namespace settings
