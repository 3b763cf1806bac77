#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

// Patches made by the tests, byte by byte as their formats lay them out, so that every case,
// damaged ones included, is one the test states.
namespace patch_builders {

// Bytes of an image no list knows.
inline std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// A changed copy of an image, about one byte in seven, as translations change them.
inline std::string translated(std::string image, unsigned seed) {
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < image.size(); i += 1 + random() % 13) image[i] = static_cast<char>(random() & 0xff);
    return image;
}

inline std::uint32_t crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

inline std::string big_endian(std::uint32_t value, int count) {
    std::string bytes;
    for (int shift = (count - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
    return bytes;
}

inline std::string little_endian32(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
    return bytes;
}

// A BPS or UPS number.
inline std::string number(std::uint64_t value) {
    std::string bytes;
    while (true) {
        const auto low = static_cast<char>(value & 0x7f);
        value >>= 7;
        if (value == 0) return bytes + static_cast<char>(0x80 | low);
        bytes += low;
        --value;
    }
}

struct ips {
    std::string bytes = "PATCH";
    ips& record(std::uint32_t offset, std::string_view data) {
        bytes += big_endian(offset, 3) + big_endian(static_cast<std::uint32_t>(data.size()), 2);
        bytes += data;
        return *this;
    }
    ips& run(std::uint32_t offset, std::uint32_t count, char value) {
        bytes += big_endian(offset, 3) + big_endian(0, 2) + big_endian(count, 2) + value;
        return *this;
    }
    std::string end(std::string_view after = "") const { return bytes + "EOF" + std::string(after); }
};

// A BPS patch built action by action; the copies name where they read from, and the builder
// writes the relative steps.
class bps {
   public:
    bps& source_read(std::uint64_t length) { return action(0, length); }
    bps& target_read(std::string_view bytes) {
        action(1, bytes.size());
        actions_ += bytes;
        return *this;
    }
    bps& source_copy(std::uint64_t length, std::int64_t from) {
        action(2, length);
        actions_ += step(from - source_cursor_);
        source_cursor_ = from + static_cast<std::int64_t>(length);
        return *this;
    }
    bps& target_copy(std::uint64_t length, std::int64_t from) {
        action(3, length);
        actions_ += step(from - target_cursor_);
        target_cursor_ = from + static_cast<std::int64_t>(length);
        return *this;
    }
    bps& raw(std::string_view bytes) {
        actions_ += bytes;
        return *this;
    }
    // The patch from source to target, the target's CRC32 as given where it is.
    std::string make(std::string_view source, std::string_view target,
                     std::optional<std::uint32_t> target_crc = std::nullopt) const {
        std::string patch = "BPS1" + number(source.size()) + number(target.size()) + number(0) + actions_;
        patch += little_endian32(crc(source)) + little_endian32(target_crc.value_or(crc(target)));
        return patch + little_endian32(crc(patch));
    }

   private:
    bps& action(int kind, std::uint64_t length) {
        actions_ += number((length - 1) << 2 | static_cast<std::uint64_t>(kind));
        return *this;
    }
    static std::string step(std::int64_t distance) {
        const auto size = static_cast<std::uint64_t>(distance < 0 ? -distance : distance);
        return number(size << 1 | (distance < 0 ? 1 : 0));
    }
    std::string actions_;
    std::int64_t source_cursor_ = 0;
    std::int64_t target_cursor_ = 0;
};

// Gives a patch that is well made but for its body a correct CRC32 again, so that the damage
// shows where it lies rather than as a damaged patch.
inline std::string with_patch_crc(std::string patch) {
    patch.resize(patch.size() - 4);
    return patch + little_endian32(crc(patch));
}

// A UPS patch from source to target: the bytes that differ, XORed, in hunks.
inline std::string ups(std::string_view source, std::string_view target) {
    std::string patch = "UPS1" + number(source.size()) + number(target.size());
    const std::size_t reach = std::max(source.size(), target.size());
    const auto at = [](std::string_view file, std::size_t i) {
        return i < file.size() ? static_cast<unsigned char>(file[i]) : 0;
    };
    std::size_t offset = 0;
    for (std::size_t i = 0; i < reach; ++i) {
        if (at(source, i) == at(target, i)) continue;
        patch += number(i - offset);
        for (; i < reach && at(source, i) != at(target, i); ++i)
            patch += static_cast<char>(at(source, i) ^ at(target, i));
        patch += '\0';
        offset = i + 1;
    }
    patch += little_endian32(crc(source)) + little_endian32(crc(target));
    return patch + little_endian32(crc(patch));
}

}  // namespace patch_builders
