// Files that are no regular files: a list target is never replaced, and no device is read as a
// ROM, by the loader's functions and the tool alike.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/caseless_index.h"
#include "report/rom_list.h"
#include "rom/game_details.h"
#include "support/fixtures.h"
#include "tool/yakrotool.h"

namespace {

using fixtures::rom_image;

// What stands at a list target that is not a regular file; each stays what it was.
struct special_target {
    const char* name;
    std::function<bool(const std::string& path)> make;  // false: cannot be made here
    // True while the path still has the kind of file that make put there; asked once, after every
    // write attempt on that target.
    std::function<bool(const std::string& path)> still;
};

// lstat looks at a symbolic link itself, so a dangling link counts as S_IFLNK instead of failing
// as a missing file. The S_IFMT mask drops the permission bits before comparing; a path that is
// gone gives false.
bool is_type(const std::string& path, mode_t type) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

bool make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
    // copy adds no terminator: the zeroed address supplies it, and the length check above keeps at
    // least one byte free for it.
    path.copy(address.sun_path, path.size());
    // Binding is what creates the socket's file. It outlives the close below, so the target stays
    // in place with no process holding it.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(faults, AListTargetThatIsNotARegularFileIsNeverReplaced) {
    fixtures::temp_dir dir;
    std::filesystem::create_directory(dir / "games");
    // A real image to list, so that the target is the only reason left for a run to be refused.
    rom_image{}.writeto(dir / "games/a.smc");
    // The link's check also wants "nowhere" still absent, since a write that followed the link
    // would create it and leave the link itself unchanged.
    const special_target targets[] = {
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         [](const std::string& p) { return is_type(p, S_IFIFO); }},
        {"a socket", make_socket, [](const std::string& p) { return is_type(p, S_IFSOCK); }},
        {"a character device",
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         [](const std::string& p) { return is_type(p, S_IFCHR); }},
        {"a link that points nowhere",
         [&](const std::string& p) { return ::symlink((dir / "nowhere").c_str(), p.c_str()) == 0; },
         [&](const std::string& p) { return is_type(p, S_IFLNK) && !std::filesystem::exists(dir / "nowhere"); }},
    };
    int target_number = 0;
    for (const auto& target : targets) {
        const std::string path = dir / ("target" + std::to_string(++target_number));
        // Making a device node usually needs privileges, so a kind that can't be made is reported
        // and passed over, not failed.
        if (!target.make(path)) {
            std::printf("skipped %s: it cannot be made here (%s)\n", target.name, std::strerror(errno));
            continue;
        }
        EXPECT_EQ(report::check_list_name(path).reason(), "Not a regular file") << target.name;
        EXPECT_EQ(report::write_list_file(path, fixtures::handing<report::list_end>("list\r\n")).reason(),
                  "Not a regular file")
            << target.name;
        for (const bool force : {false, true}) {
            std::vector<std::string> arguments{"list", "--output", path, dir / "games"};
            // Goes in right after the command: list --force --output PATH GAMES. Force must change
            // neither the exit status nor the message.
            if (force) arguments.insert(arguments.begin() + 1, "--force");
            std::ostringstream out, err;
            // Refused before anything is read, as its help says: exit status 2.
            EXPECT_EQ(tool::yakrotool(arguments, out, err), 2) << target.name;
            EXPECT_EQ(err.str(), "yakrotool: " + path + ": Not a regular file\n") << target.name;
        }
        EXPECT_TRUE(target.still(path)) << target.name << " was replaced";
    }
}

// Both devices give bytes without end, so a reader that waited for the end of the file would never
// return.
TEST(faults, OnlyRegularFilesAreReadAsRoms) {
    platform::caseless_index names;
    for (const char* device : {"zero", "urandom"}) {
        const loadermod::game_details details = loadermod::read_game_details("/dev", device, names);
        EXPECT_EQ(details.status.reason(), "Not a regular file") << device;
    }
    std::ostringstream out, err;
    // An unreadable image makes info exit with 1, whereas list answers a bad target with 2.
    EXPECT_EQ(tool::yakrotool({"info", "/dev/zero"}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "yakrotool: /dev/zero: Not a regular file\n");
}

}  // namespace
