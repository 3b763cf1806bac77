/*
 * Works out the folders a run may move files in and answers questions about paths against them.
 * The constructor makes the roots from the operands, then adds the set-aside folder and the fixed
 * start of an absolute pattern; nothing changes after that. Paths are compared in absolute, normal
 * form, and links_on_the_way also looks for links on the disk.
 */
#include "renaming/run_reach.h"

#include <algorithm>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "platform/path_reach.h"

namespace renaming {
namespace {

// An operand that is no existing directory is taken as a file, and its folder becomes the root:
// roms/a.sfc and roms/b.sfc give one root, roms. Roots keep the order of the operands, and the
// first spelling given stays in the root.
std::vector<run_root> roots_of(const std::vector<std::string>& operands) {
    std::vector<run_root> roots;
    for (const std::string& operand : operands) {
        const std::string folder = platform::is_existing_directory(operand)
                                       ? platform::without_trailing_separators(operand)
                                       : platform::split_path(operand).directory;
        const std::string absolute = platform::absolute_normal(folder);
        if (std::none_of(roots.begin(), roots.end(), [&](const run_root& r) { return r.absolute == absolute; }))
            roots.push_back({folder, absolute});
    }
    return roots;
}

// The fixed start of an absolute pattern: the folder above its first token.
std::string fixed_start(const std::string& pattern) {
    // In /roms/by-{letter} the text before the token is /roms/by-, and the added x makes it
    // /roms/by-x, whose folder is /roms. In /roms/{list} the x stands in for the missing last
    // name, so that the folder is again /roms. A pattern without a token is fixed as a whole.
    const std::size_t token = pattern.find('{');
    return platform::absolute_normal(
        token == std::string::npos ? pattern : platform::split_path(pattern.substr(0, token) + "x").directory);
}

}  // namespace

// folders_ is filled by root_folders(), which reads roots_, so roots_ must stay declared before
// folders_ in the class: members are initialized in the order of declaration.
run_reach::run_reach(const run_options& options) : roots_(roots_of(options.operands)), folders_(root_folders()) {
    if (options.set_aside) folders_.push_back(platform::absolute_normal(*options.set_aside));
    // A relative pattern adds no folder to the reach.
    if (options.into && options.into->starts_with('/')) folders_.push_back(fixed_start(*options.into));
}

std::vector<std::string> run_reach::root_folders() const {
    std::vector<std::string> folders;
    for (const run_root& root : roots_) folders.push_back(root.absolute);
    return folders;
}

bool run_reach::is_root(const std::string& folder) const {
    const std::string absolute = platform::absolute_normal(folder);
    return std::any_of(roots_.begin(), roots_.end(), [&](const run_root& r) { return r.absolute == absolute; });
}

// The first match in operand order wins, even where a later root is nearer: with roots /a and
// /a/b, the file /a/b/c gives 0. A 0 may also mean that no root holds the file.
std::size_t run_reach::root_of_file(const std::string& file) const {
    const std::string absolute = platform::absolute_normal(file);
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (platform::lies_below(absolute, roots_[i].absolute)) return i;
    return 0;
}

// Roots come first in folders_, so a set-aside folder inside a root is answered with the root, not
// with itself.
std::optional<std::string> run_reach::holding(const std::string& path) const {
    for (const std::string& folder : folders_)
        if (platform::lies_below(path, folder)) return folder;
    return std::nullopt;
}

platform::Status run_reach::links_on_the_way(const image_move& step) const {
    const std::string target = platform::absolute_normal(step.target());
    // The added name lets a target that is itself a folder of the reach count as held: /roms is
    // not below /roms, but /roms/x is.
    const std::optional<std::string> below = holding(target + "/x");
    if (!below) return platform::Status::invalid(step.target() + " lies outside the folders this run was given");
    if (platform::Status real = platform::no_links_below(*below, target); !real) return real;
    // Folders of the reach that lie inside the holding one are checked as well, even if this step
    // does not go there. With root /roms and set-aside /roms/old, a move within /roms also fails
    // if old is a link.
    for (const std::string& folder : folders_)
        if (folder != *below && platform::lies_below(folder, *below))
            if (platform::Status real = platform::no_links_below(*below, folder); !real) return real;
    return platform::Status::success();
}

}  // namespace renaming
