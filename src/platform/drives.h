#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// The drives of the directory picker: the mount points that hold a directory tree, the root
// first. A path's drive is the mount point that is its longest prefix. Each drive keeps a
// current directory while the loader runs: at first the process's current directory for the
// drive that holds it, the drive's root for the others.
class drive_table {
   public:
    drive_table(std::vector<std::string> mount_points, const std::string& current_directory);

    const std::vector<std::string>& drives() const { return drives_; }
    std::string drive_of(const std::string& path) const;
    std::string current_directory(const std::string& drive) const;

   private:
    void set_current_directory(const std::string& directory);

    std::vector<std::string> drives_;
    std::map<std::string, std::string> current_;
};

// The process's current directory, or the root when it can no longer be named (removed).
std::string working_directory();

// Where the picker opens for a starting text: the text when it is an existing directory (made
// absolute), else its nearest existing parent, else fallback.
std::string nearest_directory(const std::string& text, const std::string& fallback);

// The directory above path ("/" for a directory in the root), or path itself for the root.
std::string parent_directory(const std::string& path);

// The names of the subdirectories of directory (hidden ones left out), sorted without regard
// to letter case.
std::vector<std::string> subdirectories(const std::string& directory);

}  // namespace platform
