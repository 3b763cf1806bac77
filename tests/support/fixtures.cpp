/*
 * Supplies the tests with temporary directories, generated ROM images, and controlled changes to
 * the process they run in. The two guard classes change something in their constructor and undo it
 * in their destructor, so a test that returns early still cleans up. Images are built as strings
 * and reach the disk through write_file. Permission checks go through as_unprivileged, which moves
 * to a child process when the tests run as root and brings the result back through a pipe.
 */
#include "support/fixtures.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fixtures {

environment_setting::environment_setting(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer that
    // getenv returned. A variable that was not set leaves old_ empty, which the destructor takes
    // as the order to unset it; an empty value is put back as empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

environment_setting::~environment_setting() {
    if (old_)
        ::setenv(name_, old_->c_str(), 1);
    else
        ::unsetenv(name_);
}

}  // namespace fixtures

namespace fixtures {

temp_dir::temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yakrotest-XXXXXX").string();
    // mkdtemp replaces the X's in the given buffer, so pattern holds the real path afterwards. The
    // directory is open to its owner alone.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

temp_dir::~temp_dir() {
    std::error_code ignored;
    // A test may have locked the directory, and its entries cannot be removed without the owner's
    // rights. Errors go into ignored because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void make_executable(const std::string& path) { ::chmod(path.c_str(), 0755); }

// The high byte comes first here, whereas the header stores its words low byte first. A complement
// of 0x3412 thus lies in the file as 34 12 and is read back as 0x1234.
void put_pair(std::string& image, std::size_t offset, std::uint16_t complement, std::uint16_t checksum) {
    image[offset] = static_cast<char>(complement >> 8);
    image[offset + 1] = static_cast<char>(complement & 0xFF);
    image[offset + 2] = static_cast<char>(checksum >> 8);
    image[offset + 3] = static_cast<char>(checksum & 0xFF);
}

std::string rom_image::bytes() const {
    std::string image(size, '\xAA');
    std::string record(32, '\0');
    std::string padded = title;
    // A short title is filled with blanks and a long one is cut, so the bytes after it keep their
    // offsets.
    padded.resize(21, ' ');
    record.replace(0, 21, padded);
    record[21] = 0x20;
    record[22] = static_cast<char>(romtype);
    record[23] = static_cast<char>(romsize);
    record[24] = static_cast<char>(sramsize);
    // An image may end inside its header, and the record is then cut off there. The comparison is
    // signed because header_offset is.
    for (std::size_t i = 0;
         i < record.size() && header_offset + static_cast<std::int64_t>(i) < static_cast<std::int64_t>(size); ++i)
        image[static_cast<std::size_t>(header_offset) + i] = record[i];
    // The pair fills the last four of the record's 32 bytes, from 0x1C, and is left out unless the
    // whole record fits. These two values add up to 0xFFFF, as a complement and its checksum must;
    // the other branch writes 0x1234 twice, which gives 0x2468.
    if (valid_pair && header_offset + 32 <= static_cast<std::int64_t>(size))
        put_pair(image, static_cast<std::size_t>(header_offset) + 0x1C, 0x3412, 0xCBED);
    else if (header_offset + 32 <= static_cast<std::int64_t>(size))
        put_pair(image, static_cast<std::size_t>(header_offset) + 0x1C, 0x1234, 0x1234);
    return image;
}

void rom_image::writeto(const std::string& path) const { write_file(path, bytes()); }

void with_file_size_limit(std::size_t limit, const std::function<void()>& work) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with an
    // error that the code under test can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone keeps the hard one, so the old value can be restored without
    // special rights.
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    work();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
}

// The script collects its arguments in a ".part" file and renames it at the end, so a record that
// exists is complete. The file is created before the loop so that a call without arguments leaves
// an empty record. The path stands between single quotes in the script and must not contain one.
std::string recording_script(const std::string& record) {
    return "#!/bin/sh\n: > '" + record + ".part'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record +
           ".part'; done\nmv '" + record + ".part' '" + record + "'\n";
}

// The script runs detached, so its record is waited for: long enough for a machine under load.
std::vector<std::string> recorded_arguments(const std::string& record) {
    // 3000 waits of 10 milliseconds make about 30 seconds at most.
    for (int i = 0; i < 3000 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::istringstream in(read_file(record));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace fixtures

#include <sys/wait.h>

namespace fixtures {

// Reads until the end of the stream, which a pipe reports once no process holds its writing end
// open. The caller must therefore close its own copy first.
std::string read_all(int fd) {
    std::string content;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) content.append(buffer, static_cast<std::size_t>(n));
    return content;
}

std::string as_unprivileged(const std::function<std::string()>& check) {
    // Without root's rights the check can run right here, so its side effects stay in this
    // process; in a child they would be lost.
    if (::geteuid() != 0) return check();
    int report[2];
    if (::pipe(report) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // The group has to change first, because after setuid the process no longer has the right
        // to do it. The child leaves by _exit, so it does not run the destructors it shares with
        // the parent, such as those that remove temporary directories.
        const std::string result = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? check() : "could not drop privileges";
        [[maybe_unused]] const ssize_t written = ::write(report[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(report[1]);
    // The pipe is emptied before the wait: a child with more text than the pipe holds would
    // otherwise block in write while the parent waited for it.
    const std::string result = read_all(report[0]);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash inside the check counts as a failure even when no text arrived, since empty text
    // would mean success.
    if (!WIFEXITED(status)) return "the check ended abnormally";
    return result;
}

// The answer is carried as text: true becomes the empty string and false "failed". Trouble with
// the pipe, the child or the rights also gives text, and so comes out as false.
bool as_unprivileged(const std::function<bool()>& check) {
    return as_unprivileged(
               std::function<std::string()>([&] { return check() ? std::string() : std::string("failed"); }))
        .empty();
}

// An image of filler with one header record, its pair broken, at place: the map-mode byte and
// the ROM size byte as that place's images have them, and a reset vector into ROM.
std::string image_with_header_at(std::size_t size, std::size_t place, std::uint8_t mapmode, std::uint8_t romsize) {
    std::string image(size, '\xAA');
    // The title fills 21 bytes; with the map mode, type and size bytes and the two groups of four,
    // the record comes to 32.
    std::string record = "DETECT ME            ";
    record += static_cast<char>(mapmode);
    record += '\0';
    record += static_cast<char>(romsize);
    record += std::string("\0\x01\x33\x00", 4);
    record += std::string("\x34\x12\x34\x12", 4);  // complement and checksum that do not agree
    image.replace(place, record.size(), record);
    // The reset vector is stored low byte first, so 00 80 reads as 0x8000. The image must reach at
    // least 0x3E bytes past place.
    image[place + 0x3C] = '\x00';
    image[place + 0x3D] = '\x80';
    return image;
}

}  // namespace fixtures
