/*
 * Moves the user's choices between their struct and the settings file, driven by setting_table(),
 * whose entries carry the keys, member pointers and ranges. Loading opens the file once and passes
 * each entry to read_setting, which reads it according to its kind. Saving opens the file afresh,
 * writes each entry as text into that document, and only then makes the directory and replaces the
 * file. Ranges are applied on loading alone; saving writes numbers as they stand.
 */
#include "settings/settings.h"

#include <algorithm>

#include "platform/dir_search.h"
#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/profile_document.h"
#include "settings/readini.h"
#include "settings/setting_table.h"

namespace settings {
namespace {

// A missing key arrives as 0, so the frame rate, with its range of 1..9, becomes 1, and a stored
// 12 becomes 9; a filter of 5, outside 0..1, becomes 0.
std::int16_t in_range(std::int16_t value, const setting& entry) {
    switch (entry.outside) {
        case out_of_range::zero:
            return value >= entry.lowest && value <= entry.highest ? value : 0;
        case out_of_range::nearest:
            return std::clamp(value, entry.lowest, entry.highest);
        case out_of_range::kept:
            break;
    }
    return value;
}

void read_setting(const setting& entry, const platform::profile_document& file, const std::string& loader_dir,
                  choices& values) {
    switch (entry.kind) {
        case setting_kind::number:
            values.*entry.number = in_range(loadermod::readiniint(section, entry.read_key, file), entry);
            return;
        case setting_kind::text:
            values.*entry.text = loadermod::readinistr(section, entry.read_key, file);
            return;
        case setting_kind::directory: {
            std::string stored = loadermod::readinistr(section, entry.read_key, file);
            // The directory test runs before the move, so stored is still whole when it is
            // checked.
            values.*entry.text = platform::is_existing_directory(stored) ? std::move(stored) : loader_dir;
            return;
        }
    }
}

std::string stored_text(const setting& entry, const choices& values) {
    return entry.kind == setting_kind::number ? std::to_string(values.*entry.number) : values.*entry.text;
}

}  // namespace

std::string ini_file_for(const std::string& loader_dir) { return platform::join_path(loader_dir, "yakroload.ini"); }

choices loadini(const std::string& inifile, const std::string& loader_dir) {
    return load_settings(inifile, loader_dir).values;
}

loaded_settings load_settings(const std::string& inifile, const std::string& loader_dir) {
    const platform::profile_document file(inifile);
    loaded_settings loaded{{}, file.status()};
    for (const setting& entry : setting_table()) read_setting(entry, file, loader_dir, loaded.values);
    return loaded;
}

save_result saveini(const choices& current, const std::string& inifile) {
    // The file as it stands now takes the fourteen writes and replaces the old one once.
    platform::profile_document file(inifile);
    if (!file.status()) return {file.status(), {}};
    save_result result;
    for (const setting& entry : setting_table()) {
        const platform::Status written = file.write(section, entry.key, stored_text(entry, current));
        // A refusal does not end the loop; with several, status keeps the last one while refused
        // lists them all.
        if (written) continue;
        result.status = written;
        result.refused.emplace_back(entry.key);
    }
    // An installed loader's settings directory is made at its first save; what keeps it from
    // being made is the cause to tell.
    const std::string directory = platform::split_path(inifile).directory;
    // Both failures from here on return an empty refused list, as none of the writes above has
    // reached the file.
    if (const platform::Status made = platform::make_directories(directory); !made)
        return {made.with_reason("The directory " + directory + " could not be made: " + made.reason()), {}};
    if (const platform::Status saved = file.save(inifile); !saved) return {saved, {}};
    return result;
}

}  // namespace settings
