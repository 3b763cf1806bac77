#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "support/fixtures.h"
#include "tool/tool_run.h"
#include "verify/hand_built_archives.h"

namespace {

using fixtures::rom_image;
using tool_run::run;
using tool_run::yakrotool;

// The second column of each line of verify's text: the file, or ARCHIVE:ENTRY.
std::vector<std::string> verified_files(const std::string& out) {
    std::vector<std::string> files;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find('\t'), second = line.find('\t', first + 1);
        files.push_back(line.substr(first + 1, second - first - 1));
    }
    return files;
}

// A collection in folders of folders: images, an archive, a folder nobody may read, a hidden
// folder, and a link back to the top.
struct tree {
    fixtures::temp_dir dir;
    tree() {
        ::chmod(dir.path().c_str(), 0755);
        rom_image{.title = "TOP"}.writeto(dir / "top.smc");
        std::filesystem::create_directories(dir / "b/deeper");
        rom_image{.title = "IN B"}.writeto(dir / "b/in b.sfc");
        hand_built::write_archive(dir / "b/set.zip", false, {{"zipped.smc", rom_image{.title = "ZIPPED"}.bytes()}});
        rom_image{.title = "DEEPER"}.writeto(dir / "b/deeper/deep.smc");
        std::filesystem::create_directory(dir / "Locked");
        rom_image{}.writeto(dir / "Locked/unseen.smc");
        ::chmod((dir / "Locked").c_str(), 0);
        std::filesystem::create_directory(dir / ".hidden");
        rom_image{}.writeto(dir / ".hidden/hidden.smc");
        std::filesystem::create_directory_symlink(dir.path(), dir / "loop");
        std::filesystem::create_directory(dir / "z");
        rom_image{.title = "LAST"}.writeto(dir / "z/last.smc");
        for (const char* folder : {"b", "b/deeper", "z"}) ::chmod((dir / folder).c_str(), 0755);
    }
    ~tree() { ::chmod((dir / "Locked").c_str(), 0755); }
};

// Each image is read once, depth first in byte order of names, archives included; the folder
// that cannot be read is told and the walk goes on; links and hidden folders are passed over.
TEST(collection, RecursiveReadsEveryImageOfTheTreeOnceInOrder) {
    tree t;
    const std::string seen = fixtures::as_unprivileged(std::function<std::string()>([&] {
        const run verify = yakrotool({"verify", "--recursive", t.dir.path()});
        const run info = yakrotool({"info", "-r", t.dir.path()});
        std::string files;
        for (const std::string& file : verified_files(verify.out)) files += file + "\n";
        std::istringstream lines(info.out);
        std::string info_files;
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("file: ")) info_files += line.substr(6) + "\n";
        const std::string locked = "yakrotool: " + t.dir / "Locked: Permission denied\n";
        if (!verify.err.starts_with(locked)) return "verify told " + verify.err;
        if (!info.err.starts_with(locked)) return "info told " + info.err;
        if (verify.code != 1 || info.code != 1) return std::string("a run did not fail");
        if (info_files != files) return "info read\n" + info_files + "verify read\n" + files;
        return files;
    }));
    EXPECT_EQ(seen, t.dir / "top.smc\n" + t.dir / "b/in b.sfc\n" + t.dir / "b/set.zip:zipped.smc\n" +
                        t.dir / "b/deeper/deep.smc\n" + t.dir / "z/last.smc\n");
}

// Without --recursive a folder of folders is no collection of images: it says so and fails.
TEST(collection, AFolderOfOnlyFoldersAsksForRecursive) {
    tree t;
    std::filesystem::create_directory(t.dir / "only folders");
    std::filesystem::create_directory(t.dir / "only folders/inside");
    for (const char* command : {"verify", "info"}) {
        const run r = yakrotool({command, t.dir / "only folders"});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_TRUE(r.err.starts_with(
            "yakrotool: " + t.dir / "only folders: no images here; subdirectories are read with --recursive\n"))
            << command << ": " << r.err;
    }
    // A folder with images of its own is read as it was, its subfolders left alone.
    const run top = yakrotool({"verify", t.dir.path()});
    EXPECT_EQ(verified_files(top.out), std::vector<std::string>{t.dir / "top.smc"});
}

}  // namespace
