#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

// A fresh directory under the system's temporary directory, removed with everything in it.
class temp_dir {
   public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

   private:
    std::string path_;
};

void write_file(const std::string& path, const std::string& content);
// Everything that can still be read from fd until its writers close it.
std::string read_all(int fd);
std::string read_file(const std::string& path);
void make_executable(const std::string& path);

// A ROM image: size bytes of filler with a 32-byte header record at header_offset, whose
// complement/checksum pair is valid unless the caller overwrites it.
struct rom_image {
    std::size_t size = 0x10000;
    std::int64_t header_offset = 0x81C0;
    std::string title = "SUPER TEST GAME      ";  // 21 bytes
    std::uint8_t romtype = 0x02;
    std::uint8_t romsize = 0x0A;
    std::uint8_t sramsize = 0x03;
    bool valid_pair = true;

    std::string bytes() const;
    void writeto(const std::string& path) const;
};

// An image of filler with one header record, its pair broken, at place: the map-mode byte and
// the ROM size byte as that place's images have them, and a reset vector into ROM.
std::string image_with_header_at(std::size_t size, std::size_t place, std::uint8_t mapmode, std::uint8_t romsize);

// Sets the four bytes of a complement/checksum pair at offset within image.
void put_pair(std::string& image, std::size_t offset, std::uint16_t complement, std::uint16_t checksum);

// A maker of a list file that hands text to its sink in one piece and ends whole (End{}).
template <typename End>
auto handing(std::string text) {
    return [text = std::move(text)](const auto& sink) {
        sink(text);
        return End{};
    };
}

// Runs work with files limited to limit bytes, so that a write is cut short halfway.
void with_file_size_limit(std::size_t limit, const std::function<void()>& work);

// Sets an environment variable, or unsets it (nullopt), for as long as it lives.
class environment_setting {
   public:
    environment_setting(const char* name, const std::optional<std::string>& value);
    ~environment_setting();
    environment_setting(const environment_setting&) = delete;
    environment_setting& operator=(const environment_setting&) = delete;

   private:
    const char* name_;
    std::optional<std::string> old_;
};

// A shell script that appends each of its arguments, one per line, to record.
std::string recording_script(const std::string& record);
std::vector<std::string> recorded_arguments(const std::string& record);

}  // namespace fixtures

namespace fixtures {

// Runs check as an unprivileged user (in a child process when the tests run as root, so that
// permission bits apply) and returns what it returned: the empty text when all was as expected,
// else what was not.
std::string as_unprivileged(const std::function<std::string()>& check);
bool as_unprivileged(const std::function<bool()>& check);

}  // namespace fixtures
