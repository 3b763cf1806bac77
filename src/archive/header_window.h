#pragma once

#include <cstdint>
#include <vector>

#include "archive/archive_entries.h"
#include "rom/findheader.h"
#include "rom/header_probe.h"

namespace archives {

// The bytes a locator may look at start at the byte before the first probe's record (a chip's
// subtype); they end where the locator's reach does.
inline constexpr std::int64_t window_start = 0x7FBF;

// The bytes of an entry that the locator may look at, kept as they stream past.
struct header_window {
    explicit header_window(std::int64_t end)
        : window_end(end), bytes(static_cast<std::size_t>(std::max(end - window_start, std::int64_t{0}))) {}

    std::int64_t window_end;
    std::vector<char> bytes;
    std::int64_t filled = 0;  // how many of them the entry holds
    platform::Status status;

    void keep(std::int64_t at, const char* data, std::size_t length) {
        for (std::int64_t i = std::max(at, window_start);
             i < std::min(at + static_cast<std::int64_t>(length), window_end); ++i) {
            bytes[static_cast<std::size_t>(i - window_start)] = data[i - at];
            filled = std::max(filled, i - window_start + 1);
        }
    }

    loadermod::byte_reader reader() const {
        return [this](std::int64_t at, std::span<char> buffer) -> std::size_t {
            std::size_t copied = 0;
            for (; copied < buffer.size(); ++copied) {
                const std::int64_t i = at + static_cast<std::int64_t>(copied);
                if (i < window_start || i - window_start >= filled) break;
                buffer[copied] = bytes[static_cast<std::size_t>(i - window_start)];
            }
            return copied;
        };
    }
};

// Reads an entry only as far as the locator reaches.
header_window read_window(archive* reader, const loadermod::header_locator& locator);

}  // namespace archives
