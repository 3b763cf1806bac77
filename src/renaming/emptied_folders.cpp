/*
 * Finds the folders that a run's moves leave empty and removes them from the deepest up. left_
 * gathers the names that went out of each folder, and a folder is empty once its listing shows no
 * other name. Comparing names this way gives a dry run, where the files are still there, its
 * answer as well. Each folder gone is then counted as a name that left its parent, so the removal
 * climbs until it meets a given folder or one that holds something else.
 */
#include "renaming/emptied_folders.h"

#include <algorithm>
#include <vector>

#include "platform/directory_tree.h"
#include "platform/path.h"
#include "platform/regular_file.h"

namespace renaming {

namespace {

std::size_t depth_of(const std::string& folder) {
    return static_cast<std::size_t>(std::count(folder.begin(), folder.end(), '/'));
}

// Deepest first; of one depth, in byte order.
struct deeper_first {
    bool operator()(const std::string& a, const std::string& b) const {
        const std::size_t x = depth_of(a), y = depth_of(b);
        // The byte order matters: without it the set would take two folders of one depth for the
        // same and drop one.
        return x != y ? x > y : a < b;
    }
};

// Whether every entry of folder is among those that left it.
bool holds_nothing_else(const std::string& folder, const std::set<std::string>& left) {
    const platform::directory_entries entries = platform::list_entries(folder);
    // A folder that cannot be listed counts as holding something, so it is kept.
    return entries.status && std::all_of(entries.names.begin(), entries.names.end(),
                                         [&](const std::string& name) { return left.count(name) != 0; });
}

}  // namespace

bool emptied_folders::below_given(const std::string& folder) const {
    return std::any_of(given_.begin(), given_.end(), [&](const std::string& given) {
        // The closing slash keeps /roms2 from passing as below /roms, and the size test leaves out
        // the given folder itself.
        const std::string prefix = given.ends_with('/') ? given : given + '/';
        return folder.size() > prefix.size() && folder.starts_with(prefix);
    });
}

void emptied_folders::remove_each(const std::function<bool(const std::string& folder)>& remove) {
    std::set<std::string, deeper_first> waiting;
    for (const auto& [folder, names] : left_)
        if (below_given(folder)) waiting.insert(folder);
    while (!waiting.empty()) {
        const std::string folder = *waiting.begin();
        waiting.erase(waiting.begin());
        if (!holds_nothing_else(folder, left_[folder]) || !remove(folder)) continue;
        const platform::path_parts parts = platform::split_path(folder);
        // Once a/b/c is gone, c joins the names that left a/b, which then waits its turn. Being
        // shallower, a/b is judged after every waiting folder of c's depth.
        left_[parts.directory].insert(parts.name);
        if (below_given(parts.directory)) waiting.insert(parts.directory);
    }
}

void emptied_folders::moved_out(const image_move& step) {
    // A target that is the same folder by another path takes nothing out of it.
    if (step.target_directory.empty() || platform::same_file(step.target_directory, step.directory)) return;
    moved_out(step.directory, step.from);
    if (!step.save_from.empty()) moved_out(step.directory, step.save_from);
    for (const auto& companion : step.companions) moved_out(step.directory, companion.first);
}

void emptied_folders::remove(bool apply, run_record& record) {
    remove_each([&](const std::string& folder) {
        if (!apply) {
            record.listen().told(folder, "would be left empty; would be removed");
            // Counted as gone although it is still there, so that the folders above are judged as
            // in a real run.
            return true;
        }
        if (const platform::Status removed = platform::remove_empty_directory(folder); !removed) {
            record.told(folder, "left empty, but not removed: " + removed.reason());
            return false;
        }
        record.listen().told(folder, "left empty; removed");
        return true;
    });
}

}  // namespace renaming
